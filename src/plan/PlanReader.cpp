#include "plan/PlanReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "plan/DosPlan.h"
#include "plan/Errors.h"
#include "plan/FileUtil.h"
#include "plan/PackedPlan.h"
#include "plan/Plan.h"
#include "plan/Prompter.h"
#include "plan/SafeReplace.h"
#include "plan/ZipArchive.h"

namespace krvvu {

namespace {

constexpr uint8_t kCurrentSignature[12] = {0x10, 0x40, 0x42, 0x0F, 0x00, 0x80, 0x84, 0x1E, 0x00, 0x01, 0x00, 0x00};
constexpr uint8_t kOlderSignature[12] = {0x10, 0x00, 0x00, 0x00, 0x40, 0x42, 0x0F, 0x00, 0x80, 0x84, 0x1E, 0x00};
constexpr uint8_t kZipPrefix[5] = {0x50, 0x4B, 0x03, 0x04, 0x14};
// The I/O error number a read past the end of a file gives.
constexpr int kReadPastEnd = 100;

const QString kCrLfS = QStringLiteral("\r\n");

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString SystemErrorText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

// An open file descriptor that is closed on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; the error number, or 0.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int fd_;
};

// Reads up to n bytes at the offset, retrying short reads; -1 with errno on error.
ssize_t ReadAt(int fd, uint8_t* buf, size_t n, off_t offset) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd, buf + got, n - got, offset + off_t(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += size_t(r);
    }
    return ssize_t(got);
}

int ReadHead(const QString& path, uint8_t* head, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return int(f.read(reinterpret_cast<char*>(head), n));
}

std::span<const uint8_t> AsBytes(const QByteArray& b) {
    return {reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size())};
}

// The file of that name in the folder, else one whose name differs only in
// letter case (plans made on Windows name their pictures without regard to
// case); empty when there is none.
QString FileOfNameIn(const QString& folder, const QString& name) {
    if (name.isEmpty()) return {};
    const QDir dir(folder);
    if (IsRegularFile(dir.filePath(name))) return dir.filePath(name);
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

void ForgetCurrentFileName(PlanReadEnv& env) {
    if (env.currentFileName) env.currentFileName->clear();
}

// "Unable to Open PATH" (and why, when given); the current name is forgotten.
bool UnableToOpen(const QString& path, PlanReadEnv& env, const QString& why = {}) {
    env.prompter->Show(QStringLiteral("Unable to Open ") + path + why);
    ForgetCurrentFileName(env);
    return false;
}

bool IsOwnerReadOnly(const QString& path) {
    struct stat st {};
    if (::stat(Encoded(path).constData(), &st) != 0) return false;
    return (st.st_mode & S_IWUSR) == 0;
}

// Clears the read-only attribute (the owner's write permission on Linux),
// keeping every other permission bit.
void ClearReadOnly(const QString& path, PlanReadEnv& env) {
    struct stat st {};
    const QByteArray p = Encoded(path);
    if (::stat(p.constData(), &st) != 0) return;
    if (::chmod(p.constData(), (st.st_mode & 07777) | S_IWUSR) != 0)
        env.prompter->Show(QStringLiteral("Error Copying File: ") + SystemErrorText(errno));
}

int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(uint32_t(a) * uint32_t(b));
}

bool OutOfRange(int32_t v) {
    return v < -kMaxCoordinate || v > kMaxCoordinate;
}

// Takes the records of a current-format plan into the plan object, one by
// one, whether they come from a file or from memory: the header's view, then
// each element repaired and its layer registered.
class RecordLoader {
public:
    RecordLoader(Plan& plan, const QString& planPath, PlanReadEnv& env, const QString& packedPictures = {})
        : plan_(plan), path_(planPath), env_(env), packedPictures_(packedPictures) {}

    void Begin(const ElementRec& header, size_t expected) {
        plan_.zoom = header.Pt(0).x;
        plan_.restoreFlag = header.Pt(2).x;
        plan_.viewOrigin = header.Pt(1);
        if (env_.viewOrigin) *env_.viewOrigin = plan_.viewOrigin;
        plan_.Layers().ClearLayers();
        plan_.ClearElements();
        plan_.Reserve(expected);
    }

    void Take(const uint8_t* bytes) {
        PlanElement& obj = plan_.Add(ElementRec{});
        ElementRec& r = obj.Rec();
        std::memcpy(r.bytes.data(), bytes, rec::kSize);
        if (r.Task() == TaskImage) {
            ResolvePicture(r, path_, env_, packedPictures_);
            hasPictures_ = true;
        }
        RepairElement(r, env_);
        // Elements mostly come in runs on one layer: skip the lookup then.
        const int n = std::min<int>(r.bytes[rec::LayerName], rec::LayerNameCap);
        const std::string_view name(reinterpret_cast<const char*>(r.bytes.data() + rec::LayerName + 1), size_t(n));
        if (!haveLastLayer_ || name != lastLayer_) {
            plan_.Layers().AddLayerBulk(name);
            lastLayer_.assign(name);
            haveLastLayer_ = true;
        }
    }

    // Completes the layer table; true when the plan has pictures.
    bool Finish() {
        plan_.Layers().FinishBulk();
        plan_.loadedCount = plan_.Count();
        plan_.Layers().MakeFirstActive();
        return hasPictures_;
    }

private:
    Plan& plan_;
    const QString& path_;
    PlanReadEnv& env_;
    const QString packedPictures_;
    std::string lastLayer_;
    bool haveLastLayer_ = false;
    bool hasPictures_ = false;
};

void PreloadPictures(Plan& plan, PlanReadEnv& env) {
    if (!env.keepImagesInMemory || !env.preloader) return;
    for (int i = 0; i < plan.Count(); ++i) {
        ElementRec& r = plan.At(i).Rec();
        if (r.Task() == TaskImage) r.SetI32(rec::ImageSlot, env.preloader->Preload(r));
    }
}

// The header record, then whole element records (a part record at the end
// is left out).
bool LoadRecords(Plan& plan, std::span<const uint8_t> bytes, const QString& planPath, PlanReadEnv& env,
                 const QString& packedPictures = {}) {
    if (bytes.size() < size_t(rec::kSize))
        throw EReadRecord0Error(QString::number(kReadPastEnd) + QStringLiteral(":  error reading record# 0"));
    ElementRec header;
    std::memcpy(header.bytes.data(), bytes.data(), rec::kSize);
    const size_t records = bytes.size() / rec::kSize;
    RecordLoader loader(plan, planPath, env, packedPictures);
    loader.Begin(header, records - 1);
    for (size_t i = 1; i < records; ++i) loader.Take(bytes.data() + i * rec::kSize);
    if (loader.Finish()) PreloadPictures(plan, env);
    return true;
}

}  // namespace

int PlanFileKind(const QString& path) {
    if (!QFileInfo::exists(path)) return PlanKindCurrent;
    uint8_t head[12] = {};
    const int n = ReadHead(path, head, 12);
    if (n >= 12 && std::memcmp(head, kCurrentSignature, 12) == 0) return PlanKindCurrent;
    if (n >= 12 && std::memcmp(head, kOlderSignature, 12) == 0) return PlanKindOlder;
    if (n >= 5 && std::memcmp(head, kZipPrefix, 5) == 0) return PlanKindZip;
    return PlanKindOther;
}

ElementRec ConvertOlderRecord(const uint8_t* old) {
    ElementRec r;
    auto i32 = [old](int off) {
        return static_cast<int32_t>(uint32_t(old[off]) | uint32_t(old[off + 1]) << 8 | uint32_t(old[off + 2]) << 16 |
                                    uint32_t(old[off + 3]) << 24);
    };
    const uint8_t task = old[0];
    r.SetTask(task);
    r.SetBegPt({i32(4), i32(8)});
    r.SetEndPt({i32(12), i32(16)});
    r.SetLnWidth(i32(20));
    r.SetLnStyle(old[24]);
    r.SetLnMode(old[25]);
    r.SetLnColour(old[26]);
    r.SetLnBkColour(old[27]);
    r.SetLayerId(i32(28));
    std::memcpy(r.bytes.data() + rec::LayerName, old + 32, rec::LayerNameCap + 1);
    r.SetFillColour(old[44]);
    r.SetFillIndex(i32(48));
    if (task == TaskText || task == TaskUndefined || task == TaskQuickText || task == TaskImage) {
        std::memcpy(r.bytes.data() + rec::FontName, old + 56, rec::FontNameCap + 1);
        r.SetFontColour(old[77]);
        r.SetFontBkColour(old[78]);
        r.SetFontSize(i32(80));
        r.SetFontDeg(i32(84));
        std::memcpy(r.bytes.data() + rec::FontBold, old + 88, 4);
        std::memcpy(r.bytes.data() + rec::Txt, old + 92, 101);  // length byte and 100 characters
    } else {
        std::memcpy(r.bytes.data() + rec::Pts, old + 56, 17 * 8);
        r.SetNumPts(old[192]);
    }
    return r;
}

QByteArray ConvertOlderBytes(std::span<const uint8_t> old) {
    QByteArray out;
    out.reserve(qsizetype(old.size() / kOldRecordSize * rec::kSize));
    for (size_t at = 0; at + kOldRecordSize <= old.size(); at += kOldRecordSize) {
        ElementRec r = ConvertOlderRecord(old.data() + at);
        // The older signature fixes only the header's first twelve bytes, so
        // its EndPt may hold anything: the converted plan gets the current
        // signature, or it would not open again.
        if (at == 0) std::memcpy(r.bytes.data(), kCurrentSignature, sizeof kCurrentSignature);
        out.append(reinterpret_cast<const char*>(r.bytes.data()), rec::kSize);
    }
    return out;
}

bool ConvertOlderPlan(const QString& path, PlanReadEnv& env) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return UnableToOpen(path, env);
    }
    const QByteArray old = in.readAll();
    in.close();
    const QByteArray converted = ConvertOlderBytes(AsBytes(old));
    // The converted plan is written to a work file of a fresh name and
    // renamed into place, the original kept as ".bk": a half-written
    // conversion never takes the plan's place and no link is followed.
    const ReplaceResult r = ReplaceKeepingBackup(path, converted, ChangeFileExt(path, QStringLiteral(".bk")));
    if (!r.written && !r.backedUp) {
        env.prompter->Show(QStringLiteral("Unable to create ") + r.workFile);
        return false;
    }
    if (!r.backedUp) env.prompter->Show(QStringLiteral("Can't rename"));
    if (!r.written) {
        // The plan is still in the older format: reading it as a current plan
        // would only give garbage.
        env.prompter->Show(QStringLiteral("Can't rename"));
        return false;
    }
    return true;
}

bool ResolvePicture(ElementRec& rec, const QString& planPath, PlanReadEnv& env, const QString& packedPictures) {
    std::string cleaned;
    for (char c : rec.Txt()) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 122) cleaned.push_back(c);
    }
    rec.SetTxt(cleaned);
    const QString picture = QString::fromLatin1(cleaned.data(), qsizetype(cleaned.size()));
    const QString local = NormalizeSeparators(picture);
    if (IsRegularFile(local)) return false;

    const QString name = FileNameOf(picture);
    // A picture packed with the plan comes first, then one in the plan's folder.
    QString sameName = packedPictures.isEmpty() ? QString() : FileOfNameIn(packedPictures, name);
    if (sameName.isEmpty()) sameName = FileOfNameIn(FolderOf(planPath), name);
    const std::string sameNameAnsi = sameName.toLatin1().toStdString();
    if (!sameName.isEmpty() && sameNameAnsi.size() <= size_t(rec::TxtCap)) {
        const QString q = QStringLiteral(" This plan is linked to:") + kCrLfS + picture + kCrLfS + kCrLfS +
                          QStringLiteral("That file is not found.") + kCrLfS +
                          QStringLiteral("An image file of the same name is in the plan folder.") +
                          QStringLiteral(" Do you want to use it instead?") + kCrLfS;
        if (env.prompter->Ask(MsgKind::Warning, q, BtnYes | BtnIgnore) == BtnYes) {
            rec.SetTxt(sameNameAnsi);
            return true;
        }
    }
    const QString q = QStringLiteral("This plan is linked to:") + kCrLfS + picture + kCrLfS +
                      QStringLiteral("That file is not found.") + kCrLfS + kCrLfS +
                      QStringLiteral("Press  Yes  to browse for:") + name + QStringLiteral("?") + kCrLfS +
                      QStringLiteral("Press  Cancel  to delete the element with the missing picture") + kCrLfS +
                      QStringLiteral("Press  Ignore  To skip loading this picture this time") + kCrLfS;
    switch (env.prompter->Ask(MsgKind::Warning, q, BtnYes | BtnCancel | BtnIgnore)) {
    case BtnCancel:
        rec.SetTask(TaskUndefined);
        return true;
    case BtnYes:
        if (env.chooser) {
            const auto chosen = env.chooser->ChoosePicture(QString(), name);
            if (chosen && !chosen->isEmpty()) {
                rec.SetTxt(chosen->toLatin1().toStdString());
                return true;
            }
        }
        return false;
    default:
        return false;
    }
}

void RepairElement(ElementRec& r, const PlanReadEnv& env) {
    const uint8_t task = r.Task();
    if (task == TaskWall) {
        const int64_t units = std::abs(int64_t(r.I32(rec::WallUnits)));
        if (units < 3 || units > 4999) r.SetI32(rec::WallUnits, WrapMul(r.I32(rec::WallInches), env.referenceZoom));
    } else if (task == TaskText && r.FillIndex() != kTextHeightMarker) {
        FontQuery f;
        f.face = r.FontName();
        f.size = r.FontSize() == 0 ? 8 : r.FontSize();
        f.bold = r.FontBold();
        f.italic = r.FontItalic();
        f.underline = r.FontUnderline();
        f.strikeout = r.FontStrikeout();
        static const NominalFontMeasurer nominal;
        const FontMeasurer& m = env.fonts ? *env.fonts : nominal;
        const int64_t h = std::abs(int64_t(m.CharHeightPixels(f)));
        r.SetFillColour(int32_t(-std::min<int64_t>(h, INT32_MAX)));
        r.SetFillIndex(kTextHeightMarker);
    }
    const PlanPoint b = r.BegPt(), e = r.EndPt();
    if (OutOfRange(b.x) || OutOfRange(b.y) || OutOfRange(e.x) || OutOfRange(e.y)) r.SetTask(TaskUndefined);
}

namespace {

// Reads a current-format plan file record by record, without holding the
// whole file in memory.
bool ReadCurrentFile(Plan& plan, const QString& path, PlanReadEnv& env) {
    Fd fd(::open(Encoded(path).constData(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return UnableToOpen(path, env);
    }
    const off_t size = st.st_size;

    ElementRec header;
    const ssize_t got = ReadAt(fd.get(), header.bytes.data(), rec::kSize, 0);
    if (got != rec::kSize) {
        const int n = got < 0 ? errno : kReadPastEnd;
        throw EReadRecord0Error(QString::number(n) + QStringLiteral(":  error reading record# 0"));
    }
    const off_t records = size / rec::kSize;
    RecordLoader loader(plan, path, env);
    loader.Begin(header, size_t(std::max<off_t>(records - 1, 0)));
    // Whole records are read in batches; a batch that fails is read again one
    // record at a time so that only the unreadable records are lost.
    constexpr off_t kBatch = 2048;
    std::vector<uint8_t> buf(size_t(kBatch) * rec::kSize);
    for (off_t next = 1; next < records;) {
        const off_t count = std::min(kBatch, records - next);
        const ssize_t r = ReadAt(fd.get(), buf.data(), size_t(count) * rec::kSize, next * rec::kSize);
        if (r == ssize_t(count * rec::kSize)) {
            for (off_t i = 0; i < count; ++i) loader.Take(buf.data() + size_t(i) * rec::kSize);
            next += count;
            continue;
        }
        for (off_t i = 0; i < count; ++i, ++next) {
            uint8_t one[rec::kSize];
            if (ReadAt(fd.get(), one, rec::kSize, next * rec::kSize) == rec::kSize) loader.Take(one);
        }
    }
    const bool hasPictures = loader.Finish();
    if (const int err = fd.Close())
        throw EReadRecord0Error(QString::number(err) + QStringLiteral(":  error closing file"));

    if (hasPictures) PreloadPictures(plan, env);
    return true;
}

// Older, packed and DOS plans are read whole into memory; none of them is
// near this size (a million elements of the older layout take 196 MB, and a
// DOS plan a few hundred kilobytes).
constexpr qint64 kMaxInMemoryPlanBytes = qint64(1) << 30;

bool PlanKindLooksPacked(const QString& path) {
    uint8_t head[2] = {};
    return ReadHead(path, head, 2) == 2 && LooksPacked(head);
}

bool AskToMakeWritable(const QString& path, PlanReadEnv& env) {
    const QString q = path + QStringLiteral(" is a read-only file.") + kCrLfS + kCrLfS +
                      QStringLiteral("Make it writable? (Choose No to view it as it is.)") + kCrLfS;
    return env.prompter->Ask(MsgKind::Confirmation, q, BtnYes | BtnNo) == BtnYes;
}

bool NotAPlan(PlanReadEnv& env) {
    env.prompter->Show(QStringLiteral("Not a valid ") + QLatin1String(kProgramTitle) + QStringLiteral(" file"));
    ForgetCurrentFileName(env);
    return false;
}

bool ReadDosBytes(Plan& plan, const QByteArray& bytes, const QString& path, PlanReadEnv& env, bool keepBackup) {
    const QString name = FileNameOf(path);
    const QString q = QStringLiteral("This plan appears to have been drawn by a Dos version of ") +
                      QLatin1String(kProgramTitle) + QStringLiteral(".") + kCrLfS +
                      QStringLiteral("If loaded, a backup will be saved as : ") +
                      ChangeFileExt(name, QStringLiteral(".dos")) + kCrLfS + kCrLfS + QStringLiteral("Load  ") + name +
                      QStringLiteral("?") + kCrLfS;
    if (env.prompter->Ask(MsgKind::Confirmation, q, BtnYes | BtnCancel) != BtnYes) return false;
    plan.ClearElements();
    plan.Layers().ClearLayers();
    if (!ConvertDosBytes(plan, QByteArrayView(bytes), env)) return false;
    // The DOS file stays as it is; the copy is the backup the question
    // promised, made only when the window opens the plan.
    if (keepBackup) WriteFileReplacing(ChangeFileExt(path, QStringLiteral(".dos")), bytes, path);
    return true;
}

// The plan bytes after any unpacking: current, older or DOS records.
bool ReadUnpackedBytes(Plan& plan, const QByteArray& bytes, const QString& planPath, PlanReadEnv& env,
                       const QString& packedPictures, bool keepDosBackup) {
    const std::span<const uint8_t> b = AsBytes(bytes);
    if (b.size() >= 12 && std::memcmp(b.data(), kCurrentSignature, 12) == 0) {
        return LoadRecords(plan, b, planPath, env, packedPictures);
    }
    if (b.size() >= 12 && std::memcmp(b.data(), kOlderSignature, 12) == 0) {
        const QByteArray converted = ConvertOlderBytes(b);
        return LoadRecords(plan, AsBytes(converted), planPath, env, packedPictures);
    }
    if (IsDosBytes(planPath, bytes)) return ReadDosBytes(plan, bytes, planPath, env, keepDosBackup);
    return NotAPlan(env);
}

bool ReadPackedBytes(Plan& plan, const QByteArray& bytes, const QString& planPath, PlanReadEnv& env) {
    QString why;
    std::unique_ptr<ZipArchive> archive = ZipArchive::OpenBytes(bytes, &why);
    std::optional<QByteArray> entry;
    if (archive) entry = UnpackPlanEntry(*archive, &why);
    if (!entry) {
        env.prompter->Show(QStringLiteral("Unable to unpack ") + planPath + QStringLiteral(": ") + why);
        ForgetCurrentFileName(env);
        return false;
    }
    // A packed plan holds a plan, not another archive.
    if (LooksPacked(AsBytes(*entry))) return NotAPlan(env);
    const QString pictures = UnpackPackedPictures(*archive, bytes, AsBytes(*entry), env.packedPictureCache);
    return ReadUnpackedBytes(plan, *entry, planPath, env, pictures, false);
}

}  // namespace

bool ReadPlanBytes(Plan& plan, const QByteArray& bytes, const QString& planPath, PlanReadEnv& env) {
    if (LooksPacked(AsBytes(bytes))) return ReadPackedBytes(plan, bytes, planPath, env);
    return ReadUnpackedBytes(plan, bytes, planPath, env, QString(), env.convertOnDisk);
}

bool ReadPlan(Plan& plan, const QString& path, PlanReadEnv& env) {
    if (!IsRegularFile(path)) {
        env.prompter->Show(QStringLiteral("Trying to load ") + path + kCrLfS + kCrLfS +
                           QStringLiteral("File doesn't exist."));
        return false;
    }
    // Only the window's open changes a plan file (converting an older one in
    // place); a read-only plan stays read-only unless the reader agrees, and
    // is then read as it is.
    PlanReadEnv readEnv = env;
    if (readEnv.convertOnDisk && readEnv.checkReadonly && IsOwnerReadOnly(path)) {
        if (AskToMakeWritable(path, readEnv)) {
            ClearReadOnly(path, readEnv);
            if (IsOwnerReadOnly(path))
                throw EReadOnlyError(QStringLiteral("error: ") + path + QStringLiteral(" is a read-only file"));
        } else {
            readEnv.convertOnDisk = false;
        }
    }
    const int kind = PlanFileKind(path);
    if (kind == PlanKindCurrent) return ReadCurrentFile(plan, path, readEnv);
    if (kind == PlanKindOlder && readEnv.convertOnDisk) {
        if (!ConvertOlderPlan(path, readEnv)) return false;
        return ReadCurrentFile(plan, path, readEnv);
    }
    // Older plans read without converting the file, packed plans and DOS
    // plans are read from memory; anything else is refused before it is read.
    if (kind == PlanKindOther && !PlanKindLooksPacked(path) && !IsDosPlan(path)) return NotAPlan(readEnv);
    QFile f(path);
    if (f.size() > kMaxInMemoryPlanBytes) {
        return UnableToOpen(path, readEnv,
                            QStringLiteral(": larger than ") + QString::number(kMaxInMemoryPlanBytes >> 20) +
                                QStringLiteral(" MB"));
    }
    if (!f.open(QIODevice::ReadOnly)) {
        return UnableToOpen(path, readEnv);
    }
    const QByteArray bytes = f.readAll();
    f.close();
    return ReadPlanBytes(plan, bytes, path, readEnv);
}

bool ReadPlanRecords(Plan& plan, std::span<const uint8_t> bytes, const QString& planPath, PlanReadEnv& env) {
    return LoadRecords(plan, bytes, planPath, env);
}

int NominalFontMeasurer::CharHeightPixels(const FontQuery& font) const {
    // Points to pixels at 96 dpi, rounded half to even.
    const double px = std::abs(double(font.size)) * 96.0 / 72.0;
    return int(std::min(std::nearbyint(px), double(INT32_MAX)));
}

}  // namespace krvvu
