/*
 * Implements the dialog interface with Qt's own boxes and dialogs. Each modal call first makes a
 * TFocusReturn, whose destructor runs after the dialog has returned, so the window and control
 * that had the focus get it back. Each cancelled dialog, and each empty name from a file dialog,
 * becomes std::nullopt. The file also fills gaps in Qt's Czech texts and makes Czech the default
 * locale. It converts 0x00BBGGRR colour values to and from QColor, and holds the asked save of a
 * caption list that callers share.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QUrl>
#include <cstring>

#include "builder/caption_table.h"
#include "settings/text_helpers.h"
#include "ui/focus_return.h"
#include "ui/qt_text.h"

namespace lumadrin::ui {

// Shows exactly one button, Yes or Ok, and ignores which one closed the box.
void TQtDialogs::Warning(QWidget* parent, const QString& text, WarningButton button) {
    // Made before the box opens, so the focus is given back when the function returns, after the
    // box has closed.
    const TFocusReturn focus_return;
    QMessageBox::warning(parent, Ui("Upozornění"), text,
                         button == WarningButton::Yes ? QMessageBox::Yes : QMessageBox::Ok);
}

void TQtDialogs::Error(QWidget* parent, const QString& text) {
    const TFocusReturn focus_return;
    QMessageBox::critical(parent, Ui("Chyba"), text, QMessageBox::Ok);
}

void TQtDialogs::Notice(QWidget* parent, const QString& text, const QString& details) {
    const TFocusReturn focus_return;
    // Built as an object rather than through the static call, so that detailed text can be
    // attached before it runs.
    QMessageBox box(QMessageBox::Warning, Ui("Upozornění"), text, QMessageBox::Ok, parent);
    // With empty details Qt shows no details button at all.
    if (!details.isEmpty()) box.setDetailedText(details);
    box.exec();
}

std::optional<std::int32_t> TQtDialogs::ChooseColor(QWidget* parent, std::int32_t initial) {
    const TFocusReturn focus_return;
    const QColor chosen = QColorDialog::getColor(ColorFromValue(initial), parent);
    // getColor returns an invalid QColor when the user cancels.
    if (!chosen.isValid()) return std::nullopt;
    return ValueFromColor(chosen);
}

std::optional<std::filesystem::path> TQtDialogs::SaveFileName(QWidget* parent) {
    const TFocusReturn focus_return;
    // The overwrite question is left to callers, as SaveCaptionsAsked does with Question.
    const QString name = QFileDialog::getSaveFileName(parent, QString(), QString(), QString(), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    // Qt returns an empty name when the dialog is cancelled.
    if (name.isEmpty()) return std::nullopt;
    return PathFromQString(name);
}

std::optional<std::filesystem::path> TQtDialogs::OpenFileName(QWidget* parent) {
    const TFocusReturn focus_return;
    // AnyFile so that a name of a file that does not exist is accepted too (its load gives the defaults).
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    // constFirst below is only reached once the list is known to be non-empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQString(dialog.selectedFiles().constFirst());
}

void TQtDialogs::OpenWithDesktop(const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQString(file)));
}

bool TQtDialogs::Question(QWidget* parent, const QString& title, const QString& text) {
    const TFocusReturn focus_return;
    // Yes is the default button, so Enter answers Yes.
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

SaveChoice TQtDialogs::AskToSave(QWidget* parent, const QString& title, const QString& text) {
    const TFocusReturn focus_return;
    // NoButton leaves exactly the three buttons added below; their roles let the style order them.
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(Ui("Uložit"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Ui("Zahodit"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(Ui("Zrušit"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape presses "Zrušit", which therefore also ends in Cancel.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveChoice::Save;
    if (box.clickedButton() == discard) return SaveChoice::Discard;
    // Any outcome other than the save or discard button, such as closing the box, counts as
    // Cancel.
    return SaveChoice::Cancel;
}

std::optional<QString> TQtDialogs::InputText(QWidget* parent, const QString& title, const QString& prompt) {
    const TFocusReturn focus_return;
    bool confirmed = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &confirmed);
    // Only Cancel gives nullopt; OK with an empty field returns an empty string.
    if (!confirmed) return std::nullopt;
    return text;
}

namespace {

// "*" rather than "*.*": on this system a file name need not hold a dot.
QString EveryFileFilter(const QString& filter_name) {
    // For example, "textový soubor" becomes "textový soubor (*)".
    return filter_name + QStringLiteral(" (*)");
}

}  // namespace

std::optional<std::filesystem::path> TQtDialogs::SaveTextFileName(QWidget* parent,
                                                                  const std::filesystem::path& folder,
                                                                  const QString& filter_name) {
    const TFocusReturn focus_return;
    const QString name =
        QFileDialog::getSaveFileName(parent, QString(), PathToQString(folder), EveryFileFilter(filter_name),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return std::nullopt;
    return PathFromQString(name);
}

std::optional<std::filesystem::path> TQtDialogs::OpenTextFileName(QWidget* parent,
                                                                  const std::filesystem::path& folder,
                                                                  const QString& filter_name) {
    const TFocusReturn focus_return;
    const QString name =
        QFileDialog::getOpenFileName(parent, QString(), PathToQString(folder), EveryFileFilter(filter_name));
    if (name.isEmpty()) return std::nullopt;
    return PathFromQString(name);
}

void TQtDialogs::OpenAddress(const QString& address) {
    QDesktopServices::openUrl(QUrl(address));
}

std::optional<std::filesystem::path> TQtDialogs::ChooseFolder(QWidget* parent, const QString& title,
                                                              const std::filesystem::path& start) {
    const TFocusReturn focus_return;
    const QString folder = QFileDialog::getExistingDirectory(parent, title, PathToQString(start));
    if (folder.isEmpty()) return std::nullopt;
    return PathFromQString(folder);
}

namespace {

// What Qt's Czech translation lacks: the file dialog's kinds of entries.
class CzechQtGaps final : public QTranslator {
  public:
    // Answers only three source texts in the file icon provider's context; an empty result lets Qt
    // keep looking.
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        (void)disambiguation;
        (void)n;
        if (std::strcmp(context, "QAbstractFileIconProvider") != 0) return {};
        if (std::strcmp(source, "Folder") == 0) return Ui("Složka");
        if (std::strcmp(source, "Drive") == 0) return Ui("Disk");
        if (std::strcmp(source, "File") == 0) return Ui("Soubor");
        return {};
    }
    // It loads no file, so the base class would report it empty.
    bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallCzechQtTexts(QTranslator& translator) {
    // Static because the application keeps only a pointer to an installed translator.
    static CzechQtGaps gaps;
    // Qt searches the most recently installed translator first, so qtbase_cs, installed below,
    // wins, and these gaps are used only where it has no text.
    QApplication::installTranslator(&gaps);
    // Qt's own dialogs name file types and show dates by the default locale: Czech, whatever LANG says.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    if (!translator.load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QApplication::installTranslator(&translator);
    return true;
}

QColor ColorFromValue(std::int32_t value) {
    // Through the HTML form, so that a system colour reference (a negative value) shows as it is written.
    return QColor(QString::fromLatin1(ColorToHtml(value)));
}

std::int32_t ValueFromColor(const QColor& color) {
    // The low byte is red, for example red 0x12, green 0x34 and blue 0x56 give 0x563412; alpha is
    // dropped.
    return static_cast<std::int32_t>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

bool SaveCaptionsAsked(TDialogs& dialogs, QWidget* parent, const std::filesystem::path& folder,
                       const CaptionTable& table) {
    const auto file = dialogs.SaveTextFileName(parent, folder, Ui("textový soubor"));
    if (!file) return false;
    std::error_code ec;
    // When checking for the file fails, ec is set and no question is asked; the save then reports
    // its own failure.
    if (std::filesystem::exists(*file, ec) &&
        !dialogs.Question(parent, Ui("Uložit popisky"),
                          Ui("Soubor %1 už existuje. Chcete ho přepsat?").arg(PathToQString(*file))))
        return false;
    try {
        // Any std::exception from the save is caught; its message is treated as Windows-1250 text
        // and shown in an error box.
        SaveCaptionList(*file, table);
    } catch (const std::exception& e) {
        dialogs.Error(parent, FromCp1250(e.what()));
        return false;
    }
    return true;
}

}  // namespace lumadrin::ui
