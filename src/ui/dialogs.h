#pragma once
// The message boxes and standard dialogs the windows use, behind an interface so that tests can answer them.
#include <QColor>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

class QTranslator;
class QWidget;

namespace lumadrin {
class CaptionTable;
}

namespace lumadrin::ui {

enum class WarningButton { Ok, Yes };

// The answers to "save the changes?" before a window closes.
enum class SaveChoice { Save, Discard, Cancel };

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // Modal boxes with a single button.
    virtual void Warning(QWidget* parent, const QString& text, WarningButton button) = 0;
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // A warning with one OK button whose `details` (if any) are shown on request.
    virtual void Notice(QWidget* parent, const QString& text, const QString& details) {
        (void)details;
        Warning(parent, text, WarningButton::Ok);
    }
    // The colour chooser, opened with `initial` (0x00BBGGRR); std::nullopt when cancelled.
    virtual std::optional<std::int32_t> ChooseColor(QWidget* parent, std::int32_t initial) = 0;
    // File dialogs for settings files: no filter, no default extension, no initial folder. The save dialog
    // does not ask before an existing file; the open dialog accepts a name that does not exist.
    virtual std::optional<std::filesystem::path> SaveFileName(QWidget* parent) = 0;
    virtual std::optional<std::filesystem::path> OpenFileName(QWidget* parent) = 0;
    // Hands a file to the desktop's default handler; the result is ignored.
    virtual void OpenWithDesktop(const std::filesystem::path& file) = 0;

    // A question box with Yes and No and a question icon; true for Yes.
    virtual bool Question(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question box with "Uložit", "Zahodit" and "Zrušit" and a question icon; Escape is "Zrušit".
    virtual SaveChoice AskToSave(QWidget* parent, const QString& title, const QString& text) = 0;
    // A one-line input box with an empty field and OK and Cancel; std::nullopt when cancelled.
    virtual std::optional<QString> InputText(QWidget* parent, const QString& title,
                                             const QString& prompt) = 0;
    // File dialogs for text files the user names freely: they open in `folder`, offer one filter entry that
    // matches every file, add no extension; the save dialog does not ask before replacing a file, the open
    // dialog takes existing files only.
    virtual std::optional<std::filesystem::path> SaveTextFileName(QWidget* parent,
                                                                  const std::filesystem::path& folder,
                                                                  const QString& filter_name) = 0;
    virtual std::optional<std::filesystem::path> OpenTextFileName(QWidget* parent,
                                                                  const std::filesystem::path& folder,
                                                                  const QString& filter_name) = 0;
    // Hands an address (a web page, a mail link) to the desktop's default handler; the result is ignored.
    virtual void OpenAddress(const QString& address) = 0;
    // The system's own folder dialog, opened at `start`; std::nullopt when cancelled.
    virtual std::optional<std::filesystem::path> ChooseFolder(QWidget* parent, const QString& title,
                                                              const std::filesystem::path& start) = 0;
};

// The real dialogs: QMessageBox, QColorDialog, QFileDialog, QDesktopServices.
class TQtDialogs final : public TDialogs {
  public:
    void Warning(QWidget* parent, const QString& text, WarningButton button) override;
    void Error(QWidget* parent, const QString& text) override;
    void Notice(QWidget* parent, const QString& text, const QString& details) override;
    std::optional<std::int32_t> ChooseColor(QWidget* parent, std::int32_t initial) override;
    std::optional<std::filesystem::path> SaveFileName(QWidget* parent) override;
    std::optional<std::filesystem::path> OpenFileName(QWidget* parent) override;
    void OpenWithDesktop(const std::filesystem::path& file) override;
    bool Question(QWidget* parent, const QString& title, const QString& text) override;
    SaveChoice AskToSave(QWidget* parent, const QString& title, const QString& text) override;
    std::optional<QString> InputText(QWidget* parent, const QString& title, const QString& prompt) override;
    std::optional<std::filesystem::path> SaveTextFileName(QWidget* parent,
                                                          const std::filesystem::path& folder,
                                                          const QString& filter_name) override;
    std::optional<std::filesystem::path> OpenTextFileName(QWidget* parent,
                                                          const std::filesystem::path& folder,
                                                          const QString& filter_name) override;
    void OpenAddress(const QString& address) override;
    std::optional<std::filesystem::path> ChooseFolder(QWidget* parent, const QString& title,
                                                      const std::filesystem::path& start) override;
};

// Loads Qt's own Czech texts (standard buttons, the colour and file dialogs) into `translator` and installs
// it in the application, and makes Czech the default locale (file types, dates and numbers in Qt's dialogs);
// false when the translation is not installed.
bool InstallCzechQtTexts(QTranslator& translator);

// Colour values (0x00BBGGRR) and QColor.
QColor ColorFromValue(std::int32_t value);
std::int32_t ValueFromColor(const QColor& color);

// Asks for a caption list file, starting in `folder` (and before it replaces a file), and saves `table`
// there; a failure is shown. False when nothing was saved.
bool SaveCaptionsAsked(TDialogs& dialogs, QWidget* parent, const std::filesystem::path& folder,
                       const CaptionTable& table);

}  // namespace lumadrin::ui
