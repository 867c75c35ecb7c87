/*
 * Test doubles and fixtures for driving the main window without real dialogs or companion windows.
 * FakeDialogs answers each dialog call from fields a test fills in beforehand, and logs what was
 * asked (texts, titles, start folders) into lists the test reads afterwards. FakeCompanions only
 * logs which companion window was requested. WindowUnderTest builds scratch settings and photo
 * folders, moves the working folder into an empty subfolder, then creates a FormUnderTest wired to
 * both fakes; ProgramUnderTest adds the real companion windows on top. Answer fields must be set
 * before the action that opens the dialog, since each call reads them at that moment.
 */
#pragma once
// Test doubles for the main window: dialogs answered from a script and recorded, companion windows recorded,
// and photo folders made with Qt's own JPEG writer.
#include <QColor>
#include <QComboBox>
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
#include "ui/build_bar.h"
#include "ui/companion_windows.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/photo_list.h"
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

// Stands in for every dialog the window opens. Answers come from the public fields below, and each
// call appends to a log. Some answers are queues consumed per call; others are single values
// returned on every call.
class FakeDialogs : public ui::TDialogs {
  public:
    // One entry per message box shown, in order. Only Error sets error; Error and Notice both
    // record the Ok button, because neither receives a button choice.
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
    // The box goes into boxes like a warning, and its details go into notice_details, so the two
    // lists stay index-aligned only if no other kind of box is shown between notices.
    void Notice(QWidget*, const QString& text, const QString& details) override {
        boxes.push_back({false, text, ui::WarningButton::Ok});
        notice_details << details;
    }
    // Answers are taken front-first, and each requested initial colour is logged. Example: with
    // color_answers {5, nullopt}, the first call returns 5, the second returns nullopt
    // (cancelled), and any further call also returns nullopt because the queue is empty.
    std::optional<std::int32_t> ChooseColor(QWidget*, std::int32_t initial) override {
        color_initials.push_back(initial);
        auto answer = color_answers.empty() ? std::nullopt : color_answers.front();
        if (!color_answers.empty()) color_answers.pop_front();
        return answer;
    }
    // save_answer and open_answer are never consumed: every save or open dialog, including the
    // text-file variants below, returns the same value until the test changes it.
    std::optional<std::filesystem::path> SaveFileName(QWidget*) override { return save_answer; }
    std::optional<std::filesystem::path> OpenFileName(QWidget*) override { return open_answer; }
    void OpenWithDesktop(const std::filesystem::path& file) override { opened.push_back(file); }
    // The same answer is returned for every question; the default false means each question is
    // declined.
    bool Question(QWidget*, const QString& title, const QString& text) override {
        questions << title + QStringLiteral(": ") + text;
        return question_answer;
    }
    // Shares the questions log with Question. Choices are consumed front-first. Example: with
    // save_choices {Save}, the first prompt returns Save and every later one returns Discard.
    ui::SaveChoice AskToSave(QWidget*, const QString& title, const QString& text) override {
        questions << title + QStringLiteral(": ") + text;
        const ui::SaveChoice answer = save_choices.empty() ? ui::SaveChoice::Discard : save_choices.front();
        if (!save_choices.empty()) save_choices.pop_front();
        return answer;
    }
    // Returns input_answer on every call; its default nullopt acts as a cancelled input.
    std::optional<QString> InputText(QWidget*, const QString& title, const QString& prompt) override {
        inputs << title + QStringLiteral(": ") + prompt;
        return input_answer;
    }
    // Save and open text dialogs both append to text_dialogs in call order, each recording the
    // folder it was opened in and its filter name.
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
    // Reuses TextDialog: folder holds the start folder and filter_name holds the dialog's title.
    std::optional<std::filesystem::path> ChooseFolder(QWidget*, const QString& title,
                                                      const std::filesystem::path& start) override {
        folder_dialogs.push_back({start, title});
        return folder_answer;
    }

    // The texts of every box in the order shown, whatever their kind, for comparing against an
    // expected list.
    QStringList Texts() const {
        QStringList texts;
        for (const auto& box : boxes) texts << box.text;
        return texts;
    }

    std::vector<Box> boxes;
    QStringList notice_details;  // of Notice, one per box it showed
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

// Each show request appends a fixed label to calls. Previews go to a separate list with the photo
// path, so calls never contains preview requests.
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

// The main window with its controls in reach of the tests, by the names of the design (the other windows go
// through its functions).
class FormUnderTest : public ui::TForm1 {
  public:
    using TForm1::Action1;
    using TForm1::menubar;
    using TForm1::stornochb;
    using TForm1::stornoescape;
    using TForm1::TForm1;

    // Each member is a copy of the panel's member, taken once while FormUnderTest is constructed.
    // The base constructor has already run by then, so options_, photo_list_ and build_bar_ are
    // set. decltype keeps each copy's type identical to the panel's own member.
    decltype(ui::TOptionsPanel::parametrygb) const parametrygb = options_->parametrygb;
    decltype(ui::TOptionsPanel::zdrojcestale) const zdrojcestale = options_->zdrojcestale;
    decltype(ui::TOptionsPanel::zdrojcestab) const zdrojcestab = options_->zdrojcestab;
    decltype(ui::TOptionsPanel::cilcestale) const cilcestale = options_->cilcestale;
    decltype(ui::TOptionsPanel::cilcestab) const cilcestab = options_->cilcestab;
    decltype(ui::TOptionsPanel::nazevle) const nazevle = options_->nazevle;
    decltype(ui::TOptionsPanel::sirkastrankyspin) const sirkastrankyspin = options_->sirkastrankyspin;
    decltype(ui::TOptionsPanel::sloupcespin) const sloupcespin = options_->sloupcespin;
    decltype(ui::TOptionsPanel::pozadishape) const pozadishape = options_->pozadishape;
    decltype(ui::TOptionsPanel::textshape) const textshape = options_->textshape;
    decltype(ui::TOptionsPanel::vicestranekchb) const vicestranekchb = options_->vicestranekchb;
    decltype(ui::TOptionsPanel::radkyspin) const radkyspin = options_->radkyspin;
    decltype(ui::TOptionsPanel::radkylabel) const radkylabel = options_->radkylabel;
    decltype(ui::TOptionsPanel::nazvychb) const nazvychb = options_->nazvychb;
    decltype(ui::TOptionsPanel::otevritvprohlizecichb) const otevritvprohlizecichb =
        options_->otevritvprohlizecichb;
    decltype(ui::TOptionsPanel::otocitchb) const otocitchb = options_->otocitchb;
    decltype(ui::TOptionsPanel::vynechatchb) const vynechatchb = options_->vynechatchb;
    decltype(ui::TOptionsPanel::albachb) const albachb = options_->albachb;
    decltype(ui::TOptionsPanel::popiskyb) const popiskyb = options_->popiskyb;
    decltype(ui::TOptionsPanel::velkyobrazekgb) const velkyobrazekgb = options_->velkyobrazekgb;
    decltype(ui::TOptionsPanel::velikostobrazkule) const velikostobrazkule = options_->velikostobrazkule;
    decltype(ui::TOptionsPanel::obrazekkompresespin) const obrazekkompresespin =
        options_->obrazekkompresespin;
    decltype(ui::TOptionsPanel::vzhledcb) const vzhledcb = options_->vzhledcb;
    decltype(ui::TOptionsPanel::nahledgb) const nahledgb = options_->nahledgb;
    decltype(ui::TOptionsPanel::velikostnahledle) const velikostnahledle = options_->velikostnahledle;
    decltype(ui::TOptionsPanel::nahledshape) const nahledshape = options_->nahledshape;
    decltype(ui::TOptionsPanel::ramecekchb) const ramecekchb = options_->ramecekchb;
    decltype(ui::TOptionsPanel::nahledkompresespin) const nahledkompresespin = options_->nahledkompresespin;
    decltype(ui::TOptionsPanel::phpgb) const phpgb = options_->phpgb;
    decltype(ui::TOptionsPanel::phpchb) const phpchb = options_->phpchb;
    decltype(ui::TOptionsPanel::dalsichb) const dalsichb = options_->dalsichb;
    decltype(ui::TOptionsPanel::nahledychb) const nahledychb = options_->nahledychb;
    decltype(ui::TOptionsPanel::nazevgaleriechb) const nazevgaleriechb = options_->nazevgaleriechb;
    decltype(ui::TOptionsPanel::nazevobrazkuchb) const nazevobrazkuchb = options_->nazevobrazkuchb;
    decltype(ui::TOptionsPanel::diskusechb) const diskusechb = options_->diskusechb;
    decltype(ui::TOptionsPanel::exifchb) const exifchb = options_->exifchb;
    decltype(ui::TOptionsPanel::kamerachb) const kamerachb = options_->kamerachb;
    decltype(ui::TOptionsPanel::rozlisenichb) const rozlisenichb = options_->rozlisenichb;
    decltype(ui::TOptionsPanel::velikostchb) const velikostchb = options_->velikostchb;
    decltype(ui::TOptionsPanel::caschb) const caschb = options_->caschb;
    decltype(ui::TOptionsPanel::clonachb) const clonachb = options_->clonachb;
    decltype(ui::TOptionsPanel::isochb) const isochb = options_->isochb;
    decltype(ui::TOptionsPanel::bleskchb) const bleskchb = options_->bleskchb;
    decltype(ui::TOptionsPanel::emaille) const emaille = options_->emaille;
    decltype(ui::TOptionsPanel::hesloe) const hesloe = options_->hesloe;
    decltype(ui::TOptionsPanel::zrusitheslob) const zrusitheslob = options_->zrusitheslob;
    decltype(ui::TOptionsPanel::ulozitnb) const ulozitnb = options_->ulozitnb;
    decltype(ui::TOptionsPanel::nacistnb) const nacistnb = options_->nacistnb;
    // The photo list widget itself, followed by its context menu and the menu's actions.
    ui::TPhotoList* const flb1 = photo_list_;
    QMenu* const seznampopup = photo_list_->seznampopup;
    QAction* const zobrazitobrzek1 = photo_list_->zobrazitobrzek1;
    QAction* const odstranitzgalerie1 = photo_list_->odstranitzgalerie1;
    // The build controls: start and cancel buttons, progress bar and status bar.
    QPushButton* const vytvoritgaleriib = build_bar_->vytvoritgaleriib;
    QPushButton* const stornob = build_bar_->stornob;
    QProgressBar* const pb1 = build_bar_->pb1;
    QStatusBar* const sb1 = build_bar_->sb1;
};

// A main window over a fresh settings folder, started from a working folder of the test's choosing.
class WindowUnderTest {
  public:
    explicit WindowUnderTest(bool php_argument = false,
                             std::function<void(const std::filesystem::path&)> prepare_settings = {}) {
        // The working folder becomes an empty subfolder of the photo scratch folder, so anything
        // the window reads or writes relative to the working folder starts from nothing.
        // KeepWorkingFolder puts the previous folder back afterwards.
        std::filesystem::create_directory(photos.path() / "empty");
        std::filesystem::current_path(photos.path() / "empty");
        // Runs before the window exists, so a test can write settings files into the home folder
        // for the window to read at startup.
        if (prepare_settings) prepare_settings(home.path());
        ui::TStartup startup;
        startup.php_argument = php_argument;
        startup.settings_folder = home.path();
        // Companions are attached only after construction, so anything the window does inside its
        // constructor cannot reach FakeCompanions.
        form = std::make_unique<FormUnderTest>(startup, dialogs);
        form->SetCompanions(&companions);
    }

    // Both operators forward to the form, so tests write fixture->control or (*fixture).
    FormUnderTest& operator*() const { return *form; }
    FormUnderTest* operator->() const { return form.get(); }

    KeepWorkingFolder keep_working_folder;  // first: restored last
    ScratchFolder home;
    ScratchFolder photos;
    FakeDialogs dialogs;
    FakeCompanions companions;
    // Declared last, so it is destroyed first, while the fakes it was given are still alive.
    std::unique_ptr<FormUnderTest> form;
};

// The main window with its real companion windows (pickers, captions editor, preview, about), created after
// it as the program does; the pickers start in the working folder photos/empty.
class ProgramUnderTest : public WindowUnderTest {
  public:
    // The member initializer runs after the base constructor, so the form and the fake dialogs
    // already exist when the real windows are built. Being a derived member, windows is destroyed
    // before the base's form.
    ProgramUnderTest() : windows(*form, dialogs) {}
    ui::TProgramWindows windows;
};

}  // namespace lumadrin::testing
