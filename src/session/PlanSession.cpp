#include "session/PlanSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include "draw/render/DrawContext.h"
#include "draw/render/ExtentMover.h"
#include "draw/view/ViewState.h"
#include "plan/Errors.h"
#include "plan/FileUtil.h"
#include "plan/LayerTable.h"
#include "plan/Plan.h"
#include "plan/PlanReader.h"
#include "settings/Folders.h"
#include "plan/PlanSet.h"
#include "plan/Prompter.h"
#include "plan/RecentList.h"
#include "session/DisplayCommands.h"
#include "session/ViewNavigator.h"
#include "settings/Settings.h"

namespace krvvu {

namespace {

const QString kCrLfS = QStringLiteral("\r\n");

bool FolderExists(const QString& f) {
    return !f.isEmpty() && QFileInfo(f).isDir();
}

}  // namespace

PlanSession::PlanSession(PlanSet& plans, ActivePlanState& state, ViewNavigator& nav, RecentList& recent,
                         Prompter& prompter, PlanSessionHost& host, SessionFolders folders)
    : plans_(plans),
      state_(state),
      nav_(nav),
      recent_(recent),
      prompter_(prompter),
      host_(host),
      folders_(std::move(folders)) {}

Plan& PlanSession::Current() {
    return plans_.ActivePlan(state_);
}

void PlanSession::SetPlanOpen(bool open) {
    planOpen_ = open;
    nav_.SetPlanOpen(open);
    host_.PlanOpenChanged(open);
}

QString PlanSession::StartFolder() const {
    const Settings& s = nav_.UserSettings();
    if (s.useDefailtFolders && FolderExists(s.defaultOpenFile)) return s.defaultOpenFile;
    if (FolderExists(s.openFile)) return s.openFile;
    return folders_.userDataFolder;
}

bool PlanSession::OpenCommand() {
    if (reading_) return false;
    const std::optional<QString> path = host_.ChooseFile(QStringLiteral("Select a plan to open"), StartFolder());
    if (!path || path->isEmpty()) return false;
    return OpenPlan(*path);
}

QString PlanSession::CdQuestionText(const QString& drive, const QString& path) {
    return QStringLiteral("Drive ") + drive + QStringLiteral(" appears to be a CD drive.") + kCrLfS +
           QStringLiteral("Korvane Cannot load a plan directly from a CD crive.") + kCrLfS + kCrLfS +
           QStringLiteral("Korvane Pro can copy the file to your program /Data folder and open it.") + kCrLfS + kCrLfS +
           QStringLiteral("Press  \"Yes\" to copy and load the plan") + kCrLfS +
           QStringLiteral("Press  \"Cancel\"   to cancel the operation ") + kCrLfS +
           QStringLiteral("Press  \"Retry\"  to continue and load ") + path + kCrLfS;
}

QString PlanSession::AlreadyLoadedText(const QString& path) {
    return QStringLiteral("The plan: \"") + path.toLower() + QStringLiteral("\" is already loaded.") + kCrLfS + kCrLfS +
           QStringLiteral("Do you want to replace it with the version on disk?") + kCrLfS +
           QStringLiteral("Or do you want to switch to the currently loaded version?");
}

// A plan on a read-only disc is copied to the user plan folder first, when
// the person wants that. The path to read, or nothing to stop.
std::optional<QString> PlanSession::CheckCdSource(const QString& path) {
    const std::optional<QString> drive = host_.CdDriveOf(path);
    if (!drive) return path;
    const Button answer =
        prompter_.Ask(MsgKind::Confirmation, CdQuestionText(*drive, path), BtnYes | BtnCancel | BtnRetry);
    if (answer == BtnRetry) return path;
    if (answer != BtnYes) return std::nullopt;
    QDir().mkpath(folders_.userPlanFolder);
    const QString target = JoinFolder(folders_.userPlanFolder, FileNameOf(path));
    if (QFileInfo::exists(target)) {
        const QString q = target + QStringLiteral("already exists.") + kCrLfS +
                          QStringLiteral("Do you want to overwrite ") + target + QStringLiteral("?");
        if (prompter_.Ask(MsgKind::Confirmation, q, BtnYes | BtnCancel) != BtnYes) return std::nullopt;
        QFile::remove(target);
    }
    if (!QFile::copy(path, target)) prompter_.Show(QStringLiteral("Error copying from CD: ") + path);
    if (!QFileInfo::exists(target)) return std::nullopt;
    // A copy from a disc keeps the disc's read-only permissions; the reader
    // clears them as it does for any read-only plan.
    return target;
}

void PlanSession::RemovePlan(int i) {
    if (!plans_.ValidIndex(i)) return;
    host_.PlansAboutToChange();
    plans_.ClosePlan(i);
    if (i < state_.activeIndex)
        --state_.activeIndex;
    else if (i == state_.activeIndex)
        state_.activeIndex = -1;
}

bool PlanSession::OpenPlan(const QString& requested) {
    if (reading_) return false;
    // A plan is known by its full path everywhere (title, Window menu, recent
    // files, the last plan's name): a relative name would miss the same file
    // opened by its full path and mean another file from another folder.
    const QString absolute = requested.isEmpty() ? requested : QDir::cleanPath(QFileInfo(requested).absoluteFilePath());
    const std::optional<QString> checked = CheckCdSource(absolute);
    if (!checked) return false;
    const QString path = *checked;
    host_.PlansAboutToChange();

    const int loaded = plans_.FindPlan(path);
    if (loaded >= 0) {
        switch (host_.AskAlreadyLoaded(AlreadyLoadedText(path))) {
        case AlreadyLoadedChoice::LoadFromDisk:
            RemovePlan(loaded);
            break;
        case AlreadyLoadedChoice::SwitchToLoaded:
            SwitchPlan(plans_.FindPlan(path));
            host_.PlanListChanged();
            return false;
        case AlreadyLoadedChoice::Cancel:
            return false;
        }
    }

    SetPlanOpen(true);
    const int previous = state_.activeIndex;
    const bool reused = plans_.IsPristine();
    if (!reused && plans_.ValidIndex(previous)) nav_.ParkView(plans_.At(previous));
    plans_.ChooseOpenSlot(state_);
    Plan& plan = Current();

    const Settings& s = nav_.UserSettings();
    // The read works on copies of what it changes (the plan in the slot, the
    // current name, the view origin), so that it may run on another thread
    // while the window goes on showing the plans; they go back below.
    Plan target = plan.Copy();
    QString fileName = state_.currentFileName;
    PlanPoint origin = nav_.View().viewOrigin;
    PlanReadEnv env;
    env.fonts = fonts_;
    env.checkReadonly = s.checkReadonlyAttribute;
    // The window's open converts an older plan file in place, as readers of
    // older plans expect, and keeps the ".dos" copy of a DOS plan.
    env.convertOnDisk = true;
    env.packedPictureCache = PackedPictureCacheFolder();
    env.keepImagesInMemory = s.keepBitmapImagesInMemory;
    env.referenceZoom = nav_.View().referenceZoom;
    env.currentFileName = &fileName;
    env.viewOrigin = &origin;
    // A converted DOS plan is moved by its extent, measured with the text
    // sizes the person set, in a context of the read's own.
    DrawContext measuring = nav_.Drawing().CopyForAnotherThread();
    measuring.settings = s;
    ExtentMover mover(measuring);
    env.mover = &mover;
    const QString nameBefore = plan.fileName;
    bool ok = false;
    std::optional<QString> failure;
    const PlanRead read = [&](const ReadAnswering& answering) {
        env.prompter = answering.prompter;
        env.chooser = answering.chooser;
        env.preloader = answering.preloader;
        try {
            ok = ReadPlan(target, path, env);
        } catch (const KrvvuError& e) {
            failure = e.Text();
        } catch (const std::bad_alloc&) {
            // A plan larger than the memory we can have is a plan not read.
            target.ClearElements();
            target.Layers().ClearLayers();
            ok = false;
            failure = QStringLiteral("Not enough memory to open ") + path;
        }
    };
    {
        reading_ = true;
        struct ReadEnd {
            bool& reading;
            ~ReadEnd() { reading = false; }
        } readEnd{reading_};
        host_.RunPlanRead(path, ReadAnswering{&prompter_, chooser_, preloader_}, read);
    }
    plan = std::move(target);
    state_.currentFileName = fileName;
    nav_.View().viewOrigin = origin;
    if (failure) prompter_.Ask(MsgKind::Error, *failure, BtnOk);

    if (!ok && !reused && plans_.ValidIndex(previous)) {
        // The plan added for the read stays empty: drop it and show the plan
        // that was shown before, as it was.
        const int added = state_.activeIndex;
        state_.activeIndex = -1;
        plans_.ClosePlan(added);
        SwitchPlan(previous < added ? previous : previous - 1);
        host_.PlanListChanged();
        return false;
    }
    if (ok) {
        state_.currentFileName = path;
        plans_.SetPlanName(state_.activeIndex, path);
        recent_.Add(path);
        host_.RecentListChanged();
        nav_.UserSettings().openFile = FolderOf(path) + QLatin1Char('/');
    } else {
        // The reader forgot the current name; the plan left in the slot
        // keeps the name the title and the Window menu knew it by.
        state_.currentFileName = nameBefore;
    }
    host_.PlanListChanged();
    ShowReadPlan(plan);
    return ok;
}

void PlanSession::ShowReadPlan(Plan&) {
    nav_.ShowOpenedPlan();
    host_.PlanShown();
}

void PlanSession::CloseCommand() {
    if (reading_) return;
    RemovePlan(state_.activeIndex);
    if (plans_.IsPristine()) {
        state_.activeIndex = 0;
        Plan& plan = Current();
        plan.ClearElements();
        plan.Layers().ClearLayers();
        plan.Layers().AddLayer(kBaseLayerName);
        plan.Layers().SetActiveAt(0, true);
        state_.currentFileName.clear();
        nav_.View().viewOrigin = {0, 0};
        nav_.Bar(Axis::Horizontal).position = 0;
        nav_.Bar(Axis::Vertical).position = 0;
        SetPlanOpen(false);
        host_.PlanListChanged();
        host_.PlanShown();
        nav_.MoveView({0, 0}, false);  // the grey view
        return;
    }
    SwitchPlan(0);
    SetPlanOpen(true);
    host_.PlanListChanged();
}

void PlanSession::SwitchPlan(int i) {
    if (reading_ || !plans_.ValidIndex(i)) return;
    // A removed active plan (index -1) has no view left to keep.
    if (plans_.ValidIndex(state_.activeIndex)) nav_.ParkView(Current());
    state_.activeIndex = i;
    state_.currentFileName = Current().fileName;
    planOpen_ = true;
    nav_.SetPlanOpen(true);
    host_.PlanOpenChanged(true);
    nav_.ShowParkedPlan();
    host_.PlanShown();
}

bool PlanSession::DeleteCommand() {
    if (reading_) return false;
    const std::optional<QString> path = host_.ChooseFile(QStringLiteral("Select a File to DELETE"), StartFolder());
    if (!path || path->isEmpty()) return false;
    const QString q = QStringLiteral("Permanently delete ") + *path + QStringLiteral(" from disk?");
    if (prompter_.Ask(MsgKind::Warning, q, BtnYes | BtnNo) != BtnYes) return false;
    return QFileInfo::exists(*path) && QFile::remove(*path);
}

bool PlanSession::OpenRecent(int i) {
    const QStringList& entries = recent_.Entries();
    if (i < 0 || i >= entries.size()) return false;
    const QString path = entries[i];
    return OpenPlan(path);
}

std::vector<PlanSession::WindowItem> PlanSession::WindowItems() const {
    std::vector<WindowItem> items;
    for (int i = 0; i < plans_.Count(); ++i) {
        const QString name = plans_.PlanName(i);
        if (name.isEmpty()) continue;
        items.push_back({ShortenPlanName(name), name, name.compare(state_.currentFileName, Qt::CaseInsensitive) == 0});
    }
    return items;
}

void PlanSession::ChooseWindowItem(const QString& fullName) {
    if (reading_) return;
    SwitchPlan(plans_.FindPlan(fullName));
    host_.PlanListChanged();
}

}  // namespace krvvu
