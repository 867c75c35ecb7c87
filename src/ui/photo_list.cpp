#include "ui/photo_list.h"

#include <QAction>
#include <QListWidgetItem>
#include <QStyle>
#include <memory>

#include "ui/qt_text.h"

namespace lumadrin::ui {
namespace {

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Exact comparison: folders whose names differ only in letter case are different folders here.
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return std::filesystem::absolute(a, ec).lexically_normal() ==
           std::filesystem::absolute(b, ec).lexically_normal();
}

}  // namespace

TPhotoList::TPhotoList(const std::string& collation_locale, QWidget* parent)
    : TFileList(parent), collator_(collation_locale) {
    setIconSize(QSize(16, 16));
    setToolTip(Ui("dvojklik zobrazí náhled, pravé tlačítko menu"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    seznampopup = new QMenu(this);
    zobrazitobrzek1 = seznampopup->addAction(Ui("zobrazit obrázek"));
    odstranitzgalerie1 = seznampopup->addAction(Ui("odstranit z galerie"));
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { seznampopup->popup(viewport()->mapToGlobal(at)); });
    connect(this, &TFileList::DoubleClicked, this, &TPhotoList::PreviewRequested);
    connect(zobrazitobrzek1, &QAction::triggered, this, &TPhotoList::PreviewRequested);
    connect(odstranitzgalerie1, &QAction::triggered, this, &TPhotoList::odstranitzgalerie1Click);
}

bool TPhotoList::Read(const std::filesystem::path& folder) {
    if (folder_ && SameFolder(*folder_, folder)) return false;
    images_.Read(folder, collator_);
    folder_ = folder;
    clear();
    const QIcon file_icon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const std::string& name : images_.names()) new QListWidgetItem(file_icon, FromCp1250(name), this);
    return true;
}

std::optional<std::filesystem::path> TPhotoList::SelectedPhoto() const {
    const int row = SelectedRow();
    if (images_.empty() || row < 0) return std::nullopt;
    return PathOfName(images_.folder(), images_[static_cast<std::size_t>(row)]);
}

void TPhotoList::odstranitzgalerie1Click() {
    const int row = SelectedRow();
    if (row < 0) return;
    images_.Remove(static_cast<std::size_t>(row));
    std::unique_ptr<QListWidgetItem> removed(takeItem(row));
}

}  // namespace lumadrin::ui
