#include "ui/captions_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "builder/album_tree.h"
#include "builder/caption_table.h"
#include "builder/source_list.h"
#include "ui/dialogs.h"
#include "ui/fitted_image.h"
#include "ui/help_page.h"
#include "ui/jpeg_reasons.h"
#include "ui/main_window.h"
#include "ui/photo_list.h"
#include "ui/qt_text.h"
#include "ui/screen_fit.h"
#include "ui/widgets.h"

namespace lumadrin::ui {
namespace {

constexpr int kNameColumn = 0;
constexpr int kCaptionColumn = 1;
constexpr int kNameWidth = 75;  // as designed; wider for longer names
constexpr int kGap = 5;
// The table's share of the height is a little larger than the preview's, whatever the rounding.
constexpr int kPreviewShare = 20;
constexpr int kTableShare = 21;
constexpr QSize kMinimumPreview(80, 60);

}  // namespace

TCaptionGrid::TCaptionGrid(QWidget* parent) : QTableWidget(parent) {}

void TCaptionGrid::MoveToNextRow() {
    if (currentRow() + 1 < rowCount()) setCurrentCell(currentRow() + 1, kCaptionColumn);
}

void TCaptionGrid::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && state() != QAbstractItemView::EditingState) {
        event->accept();
        MoveToNextRow();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TCaptionGrid::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    FitNameColumn();
}

void TCaptionGrid::FitNameColumn() {
    int longest = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem* name = item(row, kNameColumn))
            longest = std::max(longest, fontMetrics().horizontalAdvance(name->text()));
    // The cell's own margins and the grid line.
    const int wanted =
        std::max(kNameWidth, longest + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8);
    setColumnWidth(kNameColumn, std::min(wanted, std::max(viewport()->width() / 3, 1)));
}

void TCaptionGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableWidget::closeEditor(editor, hint);
    // The cell editor ends an edit by Enter with this hint (Escape reverts, Tab moves on by itself).
    if (hint == QAbstractItemDelegate::SubmitModelCache) MoveToNextRow();
}

void TCaptionGrid::CommitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// One undoable change of the captions: the table's rows before and after it.
class Tseznamform::CaptionsChange : public QUndoCommand {
  public:
    CaptionsChange(Tseznamform& editor, std::vector<CaptionRow> before, std::vector<CaptionRow> after)
        : editor_(editor), before_(std::move(before)), after_(std::move(after)) {}
    void undo() override { editor_.PutRows(before_); }
    void redo() override {
        // The first redo is the change itself, already in the table.
        if (!first_) editor_.PutRows(after_);
        first_ = false;
    }

  private:
    Tseznamform& editor_;
    std::vector<CaptionRow> before_, after_;
    bool first_ = true;
};

Tseznamform::Tseznamform(TForm1& form, TDialogs& dialogs)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      form_(form),
      dialogs_(dialogs) {
    setObjectName(QStringLiteral("seznamform"));
    setAttribute(Qt::WA_WindowPropagation);  // the main window's font
    setWindowTitle(Ui("Popisky k obrázkům"));
    setModal(true);

    MainMenu1 = new QMenuBar(this);
    // The menus open from the keyboard by Alt and their underlined letters (Alt+S, Alt+N), or by F10.
    seznam1 = MainMenu1->addMenu(Ui("&seznam"));
    ulo6it1 = seznam1->addAction(Ui("&uložit"));
    ulo6it1->setShortcut(QKeySequence::Save);
    nast1 = seznam1->addAction(Ui("&načíst"));
    nast1->setShortcut(QKeySequence::Open);
    seznam1->addSeparator();
    zavt1 = seznam1->addAction(Ui("&zavřít"));
    undo_ = new QUndoStack(this);
    upravy1 = MainMenu1->addMenu(Ui("úp&ravy"));
    zpet1 = undo_->createUndoAction(this, Ui("&zpět"));
    zpet1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    znovu1 = undo_->createRedoAction(this, Ui("z&novu"));
    znovu1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    upravy1->addAction(zpet1);
    upravy1->addAction(znovu1);
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { zmeneno = !clean; });
    // Escape in a menu gives the focus back to the control that had it (the grid, a caption being edited),
    // not to the menu bar, where it would wait unseen for the next key.
    for (QMenu* menu : {seznam1, upravy1}) {
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                const QAction* open = MainMenu1->activeAction();
                if (!MainMenu1->hasFocus() || (open && open->menu() && open->menu()->isVisible())) return;
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(MainMenu1, &escape);
            });
        });
    }
    npovda1 = MainMenu1->addAction(Ui("&nápověda"));
    npovda1->setShortcut(QKeySequence::HelpContents);
    auto* window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->setSpacing(0);
    window_layout->setMenuBar(MainMenu1);

    client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    window_layout->addWidget(client);
    // The preview with the group beside it on top, the table below: each takes half of what the window
    // has, so the table never gets less than the preview, and the preview grows with the window.
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 5, 0, 0);
    layout->setSpacing(kGap);
    auto* top = new QHBoxLayout;
    top->setSpacing(kGap);
    layout->addLayout(top, kPreviewShare);

    Panel1 = new QFrame(client);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);
    Panel1->setMinimumSize(kMinimumPreview);
    Panel1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto* panel_layout = new QVBoxLayout(Panel1);
    panel_layout->setContentsMargins(2, 2, 2, 2);
    Image1 = new TFittedImage(Panel1);
    panel_layout->addWidget(Image1);
    top->addWidget(Panel1, 1);

    // Shown as designed but without effect: the preview length of captions is not implemented.
    popisnahledugb = new QGroupBox(Ui("délka popisu náhledu"), client);
    popisnahledugb->setFixedSize(121, 81);
    top->addWidget(popisnahledugb, 0, Qt::AlignTop);
    autochb = new QCheckBox(Ui("automaticky"), popisnahledugb);
    autochb->setGeometry(8, 24, 108, 17);
    autochb->setTristate(true);
    autochb->setCheckState(Qt::PartiallyChecked);
    autochb->setEnabled(false);
    prvnislovochb = new QCheckBox(Ui("jen první slovo"), popisnahledugb);
    prvnislovochb->setGeometry(8, 50, 108, 17);
    prvnislovochb->setEnabled(false);

    vl1 = new TCaptionGrid(client);
    vl1->setAccessibleName(Ui("popisky fotografií"));
    vl1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(vl1, kTableShare);
    seznampb = new QProgressBar(client);
    seznampb->setAccessibleName(Ui("průběh"));
    seznampb->setTextVisible(false);
    seznampb->setValue(0);
    seznampb->setFixedHeight(16);
    layout->addWidget(seznampb);
    seznamsb = new QStatusBar(client);
    seznamsb->setAccessibleName(Ui("stav"));
    seznamsb->setSizeGripEnabled(false);
    seznamsb->setFixedHeight(19);
    layout->addWidget(seznamsb);
    vl1->setColumnCount(2);
    vl1->setHorizontalHeaderLabels({Ui("obrázek"), Ui("popis")});
    vl1->verticalHeader()->hide();
    // One line per row, as a name/value grid: long names are cut short, not wrapped.
    vl1->setWordWrap(false);
    vl1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vl1->verticalHeader()->setDefaultSectionSize(vl1->fontMetrics().height() + 6);
    vl1->setMinimumHeight(vl1->horizontalHeader()->sizeHint().height() +
                          3 * (vl1->fontMetrics().height() + 6));
    vl1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    vl1->horizontalHeader()->setStretchLastSection(true);
    vl1->setColumnWidth(kNameColumn, kNameWidth);
    vl1->setSelectionMode(QAbstractItemView::SingleSelection);
    vl1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // A larger preview box shows the photo decoded anew for it, once the resizing rests.
    sharpen_ = new QTimer(this);
    sharpen_->setSingleShot(true);
    sharpen_->setInterval(200);
    connect(sharpen_, &QTimer::timeout, this, [this] {
        if (Image1->ImageSize().width() >= Image1->PictureRect().width()) return;
        previewed_row_ = -1;
        vl1Click();
    });

    connect(vl1, &QTableWidget::itemChanged, this, &Tseznamform::vl1StringsChange);
    connect(vl1, &QTableWidget::currentCellChanged, this, &Tseznamform::vl1Click);
    connect(vl1, &QTableWidget::cellClicked, this, &Tseznamform::vl1Click);
    connect(ulo6it1, &QAction::triggered, this, &Tseznamform::ulo6it1Click);
    connect(nast1, &QAction::triggered, this, &Tseznamform::nast1Click);
    connect(zavt1, &QAction::triggered, this, &Tseznamform::zavt1Click);
    connect(npovda1, &QAction::triggered, this, &Tseznamform::npovda1Click);

    FitToScreen(this, QSize(kEditorClientWidth, MainMenu1->sizeHint().height() + kEditorClientHeight));
}

void Tseznamform::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible()) sharpen_->start();
}

void Tseznamform::ShowTable() {
    const QSignalBlocker quiet(vl1);
    const int current = vl1->currentRow();
    vl1->setRowCount(Table().RowCount());
    for (int row = 0; row < Table().RowCount(); ++row) {
        auto* name = new QTableWidgetItem(FromCp1250(Table().Name(row + 1)));
        name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        name->setToolTip(name->text());  // a long name is cut by its column
        vl1->setItem(row, kNameColumn, name);
        vl1->setItem(row, kCaptionColumn, new QTableWidgetItem(FromCp1250(Table().Caption(row + 1))));
    }
    vl1->setCurrentCell(current >= 0 && current < vl1->rowCount() ? current : 0, kCaptionColumn);
    vl1->FitNameColumn();
    previewed_row_ = -1;
}

void Tseznamform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormActivate();
}

CaptionTable& Tseznamform::Table() const {
    return form_.EditedCaptions();
}

void Tseznamform::FormActivate() {
    // Which captions these are, and with albums where they are kept.
    const Album* album = form_.EditedAlbum();
    setWindowTitle(album ? Ui("Popisky k obrázkům – album %1").arg(AlbumName(*album))
                         : Ui("Popisky k obrázkům"));
    if (album) {
        seznamsb->showMessage(Ui("uloží se do %1").arg(PathToQString(album->source / kAlbumCaptionFile)));
    } else {
        seznamsb->clearMessage();
    }
    ShowTable();
    vl1Click();  // the current row's photo shows from the start
    vl1->setFocus();
    // The table may have been seeded anew while the editor was closed: earlier steps no longer apply.
    undo_->clear();
    zmeneno = false;
}

void Tseznamform::PutRows(const std::vector<CaptionRow>& rows) {
    Table().Clear();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].name.empty() || !rows[i].caption.empty() || rows.size() > 1)
            Table().SetRow(static_cast<int>(i) + 1, rows[i].name, rows[i].caption);
    ShowTable();
}

void Tseznamform::Record(std::vector<CaptionRow> before) {
    undo_->push(new CaptionsChange(*this, std::move(before), Table().Rows()));
    zmeneno = true;
    form_.CaptionsWritten();
}

void Tseznamform::vl1StringsChange(QTableWidgetItem* item) {
    if (item == nullptr || item->column() != kCaptionColumn) return;
    const int row = item->row() + 1;
    Unmappable bad{};
    const auto caption = ToCp1250(item->text(), &bad);
    if (!caption) {
        // The gallery's texts cannot hold the character: the caption stays as it was.
        {
            const QSignalBlocker quiet(vl1);
            item->setText(FromCp1250(Table().Caption(row)));
        }
        dialogs_.Warning(this, UnmappableMessage(bad.character), WarningButton::Ok);
        return;
    }
    // Control bytes (a pasted line break, a NUL) never enter the table; the cell shows what it keeps.
    const std::string kept = WithoutControlBytes(*caption);
    if (kept != *caption) {
        const QSignalBlocker quiet(vl1);
        item->setText(FromCp1250(kept));
    }
    if (kept == Table().Caption(row)) return;
    std::vector<CaptionRow> before = Table().Rows();
    Table().SetCaption(row, kept);
    Record(std::move(before));
}

void Tseznamform::vl1Click() {
    // A click on the row already previewed (the press moved the current cell there) decodes nothing again.
    if (vl1->currentRow() == previewed_row_) return;
    previewed_row_ = vl1->currentRow();
    const std::string& name = Table().Name(vl1->currentRow() + 1);
    if (name.empty()) return;
    const auto photo = form_.EditedPhotoPath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(photo, ec)) return;
    try {
        Image1->SetPicture(LoadPreviewPicture(photo, Image1->size(), form_.TurnsPhotosUpright()));
    } catch (const std::exception& e) {
        dialogs_.Error(this, WithCzechJpegReasons(MessageAbout(photo, e.what())));
    }
}

void Tseznamform::ulo6it1Click() {
    Save();
}

bool Tseznamform::Save() {
    vl1->CommitEdit();
    if (const Album* album = form_.EditedAlbum()) {
        // An album's captions go to its own caption file, with the title and cover lines the file has now.
        try {
            CaptionTable read;
            std::string title;
            std::string cover;
            ReadAlbumCaptions(album->source, album->photos, read, title, cover);
            SaveAlbumCaptions(album->source, Table(), title, cover);
        } catch (const std::exception& e) {
            dialogs_.Error(this, FromCp1250(e.what()));
            return false;
        }
        undo_->setClean();
        zmeneno = false;
        return true;
    }
    // Not saved: still changed, nothing was kept.
    if (!SaveCaptionsAsked(dialogs_, this, form_.SourceFieldFolder(), Table())) return false;
    form_.CaptionsKeptInFile();
    undo_->setClean();
    zmeneno = false;
    return true;
}

void Tseznamform::nast1Click() {
    vl1->CommitEdit();
    if (zmeneno && !dialogs_.Question(this, Ui("Rozepsané popisky"),
                                      Ui("Popisky ze souboru nahradí neuložené změny. Chcete je přesto "
                                         "načíst?")))
        return;
    const Album* album = form_.EditedAlbum();
    const auto file = dialogs_.OpenTextFileName(this, album ? album->source : form_.SourceFieldFolder(),
                                                Ui("textové soubory"));
    if (!file) return;
    std::vector<CaptionRow> before = Table().Rows();
    CaptionListLoad outcome{};
    try {
        outcome = LoadCaptionList(*file, Table());
    } catch (const std::exception& e) {
        dialogs_.Error(this, FromCp1250(e.what()));
        return;
    }
    switch (outcome) {
        case CaptionListLoad::BadFormat:
            dialogs_.Error(this, FromCp1250(CaptionListFormatMessage()));
            break;
        case CaptionListLoad::NoMatch:
            dialogs_.Warning(this, FromCp1250(CaptionListNoMatchMessage()), WarningButton::Ok);
            break;
        case CaptionListLoad::Matched:
            ShowTable();
            Record(std::move(before));
            form_.CaptionsKeptInFile();
            break;
    }
}

void Tseznamform::npovda1Click() {
    try {
        dialogs_.OpenWithDesktop(WriteHelpPage(HelpPageFolder()));
    } catch (const std::exception& e) {
        dialogs_.Error(this, FromCp1250(e.what()));
    }
}

void Tseznamform::zavt1Click() {
    close();
}

void Tseznamform::done(int result) {
    vl1->CommitEdit();
    if (zmeneno) {
        // "Zahodit" keeps no file; the captions stay in the table for the build, as after any closing, and
        // the main window asks about them before it closes unless a build has put them into a gallery.
        switch (dialogs_.AskToSave(this, Ui("Rozepsané popisky"),
                                   Ui("Chcete uložit popisky pro další použití?"))) {
            case SaveChoice::Save:
                if (!Save()) return;  // a cancelled or failed save keeps the editor open
                break;
            case SaveChoice::Discard:
                break;
            case SaveChoice::Cancel:
                return;
        }
    }
    QDialog::done(result);
}

}  // namespace lumadrin::ui
