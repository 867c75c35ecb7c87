#pragma once
// Test doubles for the main window: dialogs answered from a script and recorded, companion windows recorded,
// and photo folders made with Qt's own JPEG writer.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "ui/companion_windows.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/program_windows.h"

namespace lumadrin::testing {

using test::KeepWorkingFolder;
using test::ReadFile;
using test::ScratchFolder;
using test::WriteFile;

// A UTF-8 literal as the widgets' text.
inline QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class FakeDialogs : public ui::TDialogs {
  public:
    struct Box {
        bool error;
        QString text;
        ui::WarningButton button;
    };

    void Warning(QWidget*, const QString& text, ui::WarningButton button) override {
        boxes.push_back({false, text, button});
    }
    void Error(QWidget*, const QString& text) override {
        boxes.push_back({true, text, ui::WarningButton::Ok});
    }
    std::optional<std::int32_t> ChooseColor(QWidget*, std::int32_t initial) override {
        color_initials.push_back(initial);
        auto answer = color_answers.empty() ? std::nullopt : color_answers.front();
        if (!color_answers.empty()) color_answers.pop_front();
        return answer;
    }
    std::optional<std::filesystem::path> SaveFileName(QWidget*) override { return save_answer; }
    std::optional<std::filesystem::path> OpenFileName(QWidget*) override { return open_answer; }
    void OpenWithDesktop(const std::filesystem::path& file) override { opened.push_back(file); }
    bool Question(QWidget*, const QString& title, const QString& text) override {
        questions << title + QStringLiteral(": ") + text;
        return question_answer;
    }
    ui::SaveChoice AskToSave(QWidget*, const QString& title, const QString& text) override {
        questions << title + QStringLiteral(": ") + text;
        const ui::SaveChoice answer = save_choices.empty() ? ui::SaveChoice::Discard : save_choices.front();
        if (!save_choices.empty()) save_choices.pop_front();
        return answer;
    }
    std::optional<QString> InputText(QWidget*, const QString& title, const QString& prompt) override {
        inputs << title + QStringLiteral(": ") + prompt;
        return input_answer;
    }
    std::optional<std::filesystem::path> SaveTextFileName(QWidget*, const std::filesystem::path& folder,
                                                          const QString& filter_name) override {
        text_dialogs.push_back({folder, filter_name});
        return save_answer;
    }
    std::optional<std::filesystem::path> OpenTextFileName(QWidget*, const std::filesystem::path& folder,
                                                          const QString& filter_name) override {
        text_dialogs.push_back({folder, filter_name});
        return open_answer;
    }
    void OpenAddress(const QString& address) override { addresses << address; }
    std::optional<std::filesystem::path> ChooseFolder(QWidget*, const QString& title,
                                                      const std::filesystem::path& start) override {
        folder_dialogs.push_back({start, title});
        return folder_answer;
    }

    QStringList Texts() const {
        QStringList texts;
        for (const auto& box : boxes) texts << box.text;
        return texts;
    }

    std::vector<Box> boxes;
    std::deque<std::optional<std::int32_t>> color_answers;  // std::nullopt: cancelled
    std::vector<std::int32_t> color_initials;
    std::optional<std::filesystem::path> save_answer;
    std::optional<std::filesystem::path> open_answer;
    std::vector<std::filesystem::path> opened;
    bool question_answer = false;
    std::deque<ui::SaveChoice> save_choices;  // AskToSave's answers; Discard once they run out
    QStringList questions;                    // "title: text", of Question and AskToSave
    std::optional<QString> input_answer;
    QStringList inputs;  // "title: prompt"
    struct TextDialog {
        std::filesystem::path folder;
        QString filter_name;
    };
    std::vector<TextDialog> text_dialogs;  // the caption list dialogs, as opened
    QStringList addresses;
    std::vector<TextDialog> folder_dialogs;  // the system's folder dialogs: where they opened, their titles
    std::optional<std::filesystem::path> folder_answer;
};

class FakeCompanions : public ui::TCompanionWindows {
  public:
    void ShowSourcePicker() override { calls.push_back("source picker"); }
    void ShowTargetPicker() override { calls.push_back("target picker"); }
    void ShowCaptionsEditor() override { calls.push_back("captions editor"); }
    void ShowAbout() override { calls.push_back("about"); }
    void ShowPreview(const std::filesystem::path& photo) override { previews.push_back(photo); }

    std::vector<std::string> calls;
    std::vector<std::filesystem::path> previews;
};

// A small real JPEG.
inline void WritePhoto(const std::filesystem::path& path, QColor color = Qt::darkGreen) {
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(color);
    image.save(QString::fromStdString(path.string()), "JPG");
}

// The main window with its controls in reach of the tests (the other windows go through its functions).
class FormUnderTest : public ui::TForm1 {
  public:
    using TForm1::Action1;
    using TForm1::bleskchb;
    using TForm1::caschb;
    using TForm1::cilcestab;
    using TForm1::cilcestale;
    using TForm1::clonachb;
    using TForm1::dalsichb;
    using TForm1::diskusechb;
    using TForm1::emaille;
    using TForm1::exifchb;
    using TForm1::flb1;
    using TForm1::isochb;
    using TForm1::kamerachb;
    using TForm1::menubar;
    using TForm1::nacistnb;
    using TForm1::nahledgb;
    using TForm1::nahledkompresespin;
    using TForm1::nahledshape;
    using TForm1::nahledychb;
    using TForm1::nazevgaleriechb;
    using TForm1::nazevle;
    using TForm1::nazevobrazkuchb;
    using TForm1::nazvychb;
    using TForm1::obrazekkompresespin;
    using TForm1::odstranitzgalerie1;
    using TForm1::otevritvprohlizecichb;
    using TForm1::otocitchb;
    using TForm1::parametrygb;
    using TForm1::pb1;
    using TForm1::phpchb;
    using TForm1::phpgb;
    using TForm1::popiskyb;
    using TForm1::pozadishape;
    using TForm1::radkylabel;
    using TForm1::radkyspin;
    using TForm1::ramecekchb;
    using TForm1::rozlisenichb;
    using TForm1::sb1;
    using TForm1::seznampopup;
    using TForm1::sirkastrankyspin;
    using TForm1::sloupcespin;
    using TForm1::stornob;
    using TForm1::stornochb;
    using TForm1::stornoescape;
    using TForm1::textshape;
    using TForm1::TForm1;
    using TForm1::ulozitnb;
    using TForm1::velikostchb;
    using TForm1::velikostnahledle;
    using TForm1::velikostobrazkule;
    using TForm1::velkyobrazekgb;
    using TForm1::vicestranekchb;
    using TForm1::vynechatchb;
    using TForm1::vytvoritgaleriib;
    using TForm1::zdrojcestab;
    using TForm1::zdrojcestale;
    using TForm1::zobrazitobrzek1;
};

// A main window over a fresh settings folder, started from a working folder of the test's choosing.
class WindowUnderTest {
  public:
    explicit WindowUnderTest(bool php_argument = false,
                             std::function<void(const std::filesystem::path&)> prepare_settings = {}) {
        std::filesystem::create_directory(photos.path() / "empty");
        std::filesystem::current_path(photos.path() / "empty");
        if (prepare_settings) prepare_settings(home.path());
        ui::TStartup startup;
        startup.php_argument = php_argument;
        startup.settings_folder = home.path();
        form = std::make_unique<FormUnderTest>(startup, dialogs);
        form->SetCompanions(&companions);
    }

    FormUnderTest& operator*() const { return *form; }
    FormUnderTest* operator->() const { return form.get(); }

    KeepWorkingFolder keep_working_folder;  // first: restored last
    ScratchFolder home;
    ScratchFolder photos;
    FakeDialogs dialogs;
    FakeCompanions companions;
    std::unique_ptr<FormUnderTest> form;
};

// The main window with its real companion windows (pickers, captions editor, preview, about), created after
// it as the program does; the pickers start in the working folder photos/empty.
class ProgramUnderTest : public WindowUnderTest {
  public:
    ProgramUnderTest() : windows(*form, dialogs) {}
    ui::TProgramWindows windows;
};

}  // namespace lumadrin::testing
