#pragma once
// The message boxes and standard dialogs the windows use, behind an interface so that tests can answer them.
#include <QColor>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>

class QTranslator;
class QWidget;

namespace lumadrin::ui {

enum class WarningButton { Ok, Yes };

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // Modal boxes with a single button.
    virtual void Warning(QWidget* parent, const QString& text, WarningButton button) = 0;
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // The colour chooser, opened with `initial` (0x00BBGGRR); std::nullopt when cancelled.
    virtual std::optional<std::int32_t> ChooseColor(QWidget* parent, std::int32_t initial) = 0;
    // File dialogs for settings files: no filter, no default extension, no initial folder. The save dialog
    // does not ask before an existing file; the open dialog accepts a name that does not exist.
    virtual std::optional<std::filesystem::path> SaveFileName(QWidget* parent) = 0;
    virtual std::optional<std::filesystem::path> OpenFileName(QWidget* parent) = 0;
    // Hands a file to the desktop's default handler; the result is ignored.
    virtual void OpenWithDesktop(const std::filesystem::path& file) = 0;
};

// The real dialogs: QMessageBox, QColorDialog, QFileDialog, QDesktopServices.
class TQtDialogs final : public TDialogs {
  public:
    void Warning(QWidget* parent, const QString& text, WarningButton button) override;
    void Error(QWidget* parent, const QString& text) override;
    std::optional<std::int32_t> ChooseColor(QWidget* parent, std::int32_t initial) override;
    std::optional<std::filesystem::path> SaveFileName(QWidget* parent) override;
    std::optional<std::filesystem::path> OpenFileName(QWidget* parent) override;
    void OpenWithDesktop(const std::filesystem::path& file) override;
};

// Loads Qt's own Czech texts (standard buttons, the colour and file dialogs) into `translator` and installs
// it in the application; false when the translation is not installed.
bool InstallCzechQtTexts(QTranslator& translator);

// Colour values (0x00BBGGRR) and QColor.
QColor ColorFromValue(std::int32_t value);
std::int32_t ValueFromColor(const QColor& color);

}  // namespace lumadrin::ui
