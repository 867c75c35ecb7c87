#pragma once
// seznamform: the captions editor. It shows the caption table that the build reads, one row per photo; the
// captions are edited in place (with undo and redo), the names are not, and no row is added or removed. The
// menu saves the table to a caption list file and fills it again from one, asking before it replaces a file
// or unsaved changes. The preview of the current row's photo and the table share the height. Modal.
// With albums on it shows the captions of the album chosen in the photo list (its title bar names the
// album, its status bar the file): "uložit" writes them into that album's popisky-alba.txt, keeping the
// file's title and cover lines, without asking for a file.
// Glossary: seznam list; zmeneno changed; the menu seznam1 with ulo6it1 save, nast1 load, zavt1 close,
// upravy1 edit with zpet1 undo and znovu1 redo, and npovda1 help; vl1 the name/caption grid; Image1 (in
// Panel1) the preview of the current row's photo; popisnahledugb "caption length under the thumbnail" with
// autochb automatic and prvnislovochb first word only (both shown disabled); seznampb / seznamsb progress bar
// / status bar.
#include <QDialog>
#include <QTableWidget>
#include <string>
#include <vector>

#include "php/caption_data_file.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QTimer;
class QUndoStack;

namespace lumadrin {
class CaptionTable;
}

namespace lumadrin::ui {

class TDialogs;
class TFittedImage;
class TForm1;

inline constexpr int kEditorClientWidth = 452;
inline constexpr int kEditorClientHeight = 504;  // below the menu bar

// The name/caption grid. An edit still open in a cell can be taken into the table before a command reads it.
// Enter moves to the next row's caption, whether a caption is being edited (it is kept) or not.
class TCaptionGrid : public QTableWidget {
    Q_OBJECT
  public:
    explicit TCaptionGrid(QWidget* parent);
    void CommitEdit();
    // The names' column as wide as the longest name, at least as designed, at most a third of the grid.
    void FitNameColumn();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

  private:
    void MoveToNextRow();
};

class Tseznamform : public QDialog {
    Q_OBJECT
  public:
    Tseznamform(TForm1& form, TDialogs& dialogs);
    // Every way of closing (the menu, the close button, Escape) ends here: with unsaved changes the close
    // question (save, discard, or stay), then the editor hides.
    void done(int result) override;

    // Set by every change of the table; cleared when the editor opens, at the end of a save, and by undoing
    // back to the state last saved.
    bool zmeneno = false;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* seznam1 = nullptr;
    QAction* ulo6it1 = nullptr;
    QAction* nast1 = nullptr;
    QAction* zavt1 = nullptr;
    QMenu* upravy1 = nullptr;  // edit: undo and redo of caption changes
    QAction* zpet1 = nullptr;
    QAction* znovu1 = nullptr;
    QAction* npovda1 = nullptr;
    QWidget* client = nullptr;  // the client area below the menu bar
    QFrame* Panel1 = nullptr;
    TFittedImage* Image1 = nullptr;
    QGroupBox* popisnahledugb = nullptr;
    QCheckBox* autochb = nullptr;
    QCheckBox* prvnislovochb = nullptr;
    TCaptionGrid* vl1 = nullptr;
    QProgressBar* seznampb = nullptr;
    QStatusBar* seznamsb = nullptr;

  public slots:
    // The editor has opened: the grid shows the table, takes the keyboard focus, and nothing counts as
    // changed yet.
    void FormActivate();
    void vl1StringsChange(QTableWidgetItem* item);
    // Previews the photo of the current row (when it exists in the folder of the photo list).
    void vl1Click();
    // Saves to a file the user names; an existing file is replaced only when the user agrees. An album's
    // captions go to its caption file.
    void ulo6it1Click();
    // Loads a caption list; over unsaved changes only when the user agrees.
    void nast1Click();
    void zavt1Click();
    // Opens the program's help (the README's part on the desktop program) in the browser.
    void npovda1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    class CaptionsChange;
    // The captions edited: the window's, or those of the album chosen in its photo list.
    CaptionTable& Table() const;
    void ShowTable();
    // True when the captions were written to a file.
    bool Save();
    // Puts `rows` into the table and the grid (an undo step or its redo).
    void PutRows(const std::vector<CaptionRow>& rows);
    // Records the change from `before` to the table as it is now as one undo step.
    void Record(std::vector<CaptionRow> before);

    TForm1& form_;
    TDialogs& dialogs_;
    QUndoStack* undo_ = nullptr;
    QTimer* sharpen_ = nullptr;
    int previewed_row_ = -1;
};

}  // namespace lumadrin::ui
