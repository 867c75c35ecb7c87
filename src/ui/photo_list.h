#pragma once
// The main window's list of source photos (flb1): the photos of one folder in the gallery's order, with its
// context menu (seznampopup: zobrazitobrzek1 "zobrazit obrázek", odstranitzgalerie1 "odstranit z
// galerie"). A double click or "zobrazit obrázek" asks for a preview; "odstranit z galerie" takes the
// photo out of the list (not off the disk) until the folder is read again.
#include <QMenu>
#include <filesystem>
#include <optional>
#include <string>

#include "builder/source_list.h"
#include "platform/regional.h"
#include "ui/widgets.h"

class QAction;

namespace lumadrin::ui {

class TPhotoList : public TFileList {
    Q_OBJECT
  public:
    TPhotoList(const std::string& collation_locale, QWidget* parent);

    // Reads the photos of `folder` unless that folder is the one listed already: true when it read. The
    // names the gallery's texts cannot hold are left out and in Images().skipped().
    bool Read(const std::filesystem::path& folder);
    const SourceImageList& Images() const { return images_; }
    // The folder the list was read from, if any.
    const std::optional<std::filesystem::path>& Folder() const { return folder_; }
    // The selected photo's path; std::nullopt when none is selected.
    std::optional<std::filesystem::path> SelectedPhoto() const;

    QMenu* seznampopup = nullptr;
    QAction* zobrazitobrzek1 = nullptr;
    QAction* odstranitzgalerie1 = nullptr;

  signals:
    // A double click or "zobrazit obrázek".
    void PreviewRequested();

  public slots:
    void odstranitzgalerie1Click();

  private:
    FileNameCollator collator_;
    SourceImageList images_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace lumadrin::ui
