/*
 * Reads a DXF file's text back as code and value group pairs, splits one named section into
 * objects, and looks up header variables. It also wraps the outside checkers the export tests use:
 * finding a python3 that can import ezdxf, running dxf_check.py for a JSON report, and counting
 * the non-white pixels of LibreCAD's PDF print after pdftoppm rasterises it. DxfSection and
 * DxfHeaderValue each reparse the whole text through DxfGroups. PythonWithEzdxf caches its answer
 * for the process, and EzdxfReport takes that answer as its interpreter.
 */
#include "export/DxfCheck.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cstdlib>

namespace krvvu::test {

namespace {

// Trailing carriage returns and spaces go, but only leading spaces; tabs are kept on both ends.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}

}  // namespace

std::string DxfObject::Value(int code) const {
    for (const DxfGroup& g : groups)
        if (g.code == code) return g.value;
    return {};
}

double DxfObject::Real(int code) const {
    return std::atof(Value(code).c_str());
}

std::vector<std::string> DxfObject::Values(int code) const {
    std::vector<std::string> out;
    for (const DxfGroup& g : groups)
        if (g.code == code) out.push_back(g.value);
    return out;
}

bool DxfObject::Has(int code) const {
    for (const DxfGroup& g : groups)
        if (g.code == code) return true;
    return false;
}

// Lines are taken two at a time as code then value, so an odd last line is dropped. A last line
// without a newline is still read.
std::vector<DxfGroup> DxfGroups(const std::string& bytes) {
    std::vector<DxfGroup> out;
    size_t at = 0;
    auto line = [&](std::string& s) {
        if (at >= bytes.size()) return false;
        const size_t nl = bytes.find('\n', at);
        s = bytes.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        at = nl == std::string::npos ? bytes.size() : nl + 1;
        return true;
    };
    std::string code, value;
    while (line(code) && line(value)) {
        DxfGroup g;
        // A code line that is not a number parses as 0, which DxfSection takes as the start of an
        // object.
        g.code = std::atoi(Trim(code).c_str());
        if (!value.empty() && value.back() == '\r') value.pop_back();
        // Codes 1 and 3 carry text whose edge spaces belong to it, so only the carriage return is
        // removed: " Kitchen " keeps both spaces.
        g.value = g.code == 1 || g.code == 3 ? value : Trim(value);
        out.push_back(std::move(g));
    }
    return out;
}

std::vector<DxfObject> DxfSection(const std::string& bytes, const std::string& name) {
    const std::vector<DxfGroup> groups = DxfGroups(bytes);
    std::vector<DxfObject> out;
    bool in = false;
    for (size_t i = 0; i < groups.size(); ++i) {
        const DxfGroup& g = groups[i];
        if (!in) {
            in = g.code == 2 && g.value == name && i > 0 && groups[i - 1].value == "SECTION";
            continue;
        }
        if (g.code == 0 && g.value == "ENDSEC") break;
        if (g.code == 0) out.emplace_back();
        // Groups after the section name and before the first "0" have no object to join and are
        // dropped. Without an ENDSEC, reading runs to the end of the text.
        if (!out.empty()) out.back().groups.push_back(g);
    }
    return out;
}

std::string DxfHeaderValue(const std::string& bytes, const std::string& variable) {
    const std::vector<DxfGroup> groups = DxfGroups(bytes);
    // Returns the group right after the "9" group, so "9 $INSUNITS" followed by "70 1" gives "1".
    for (size_t i = 0; i + 1 < groups.size(); ++i)
        if (groups[i].code == 9 && groups[i].value == variable) return groups[i + 1].value;
    return {};
}

QString PythonWithEzdxf() {
    // The static is built once per process, and an empty result is cached too.
    static const QString found = [] {
        // /usr/bin/python3 is tried before the one on PATH; the first that imports ezdxf and exits
        // with 0 is kept.
        QStringList candidates = {QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty()) candidates << onPath;
        for (const QString& p : candidates) {
            if (!QFileInfo(p).isExecutable()) continue;
            QProcess proc;
            proc.start(p, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
            if (proc.waitForFinished(30000) && proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0)
                return p;
        }
        return QString();
    }();
    return found;
}

QJsonObject EzdxfReport(const QString& python, const QString& dxfPath) {
    QProcess proc;
    proc.start(python, {QStringLiteral(KRVVU_DXF_CHECK_SCRIPT), dxfPath});
    if (!proc.waitForFinished(120000))
        return {{QStringLiteral("read_error"), QStringLiteral("dxf_check.py timed out")}};
    const QByteArray out = proc.readAllStandardOutput();
    const QJsonDocument doc = QJsonDocument::fromJson(out);
    // Anything other than a JSON object on stdout, such as a traceback, becomes read_error with at
    // most 500 bytes of stdout and 2000 of stderr. The exit code is not looked at.
    if (!doc.isObject())
        return {
            {QStringLiteral("read_error"), QString::fromUtf8(out.left(500) + proc.readAllStandardError().left(2000))}};
    return doc.object();
}

int LibreCadInkedPixels(const QString& dxfPath, const QString& pdfPath, QString* log) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets LibreCAD run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    proc.setProcessEnvironment(env);
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(QStringLiteral("librecad"),
               {QStringLiteral("dxf2pdf"), QStringLiteral("-a"), QStringLiteral("-o"), pdfPath, dxfPath});
    // A file it cannot read makes it wait for a dialog nobody answers.
    const bool done = proc.waitForFinished(60000);
    // The log is taken before the timeout branch, so it holds whatever was printed before the
    // kill.
    if (log) *log = QString::fromLocal8Bit(proc.readAll());
    if (!done) {
        proc.kill();
        proc.waitForFinished(5000);
        if (log) *log += QStringLiteral("\n(librecad did not finish)");
        return 0;
    }
    if (!QFileInfo(pdfPath).isFile() || QFileInfo(pdfPath).size() == 0) return 0;
    // With -singlefile, pdftoppm writes pngBase plus ".png" with no page number, and -scale-to 800
    // makes the longer side 800 pixels.
    const QString pngBase = pdfPath + QStringLiteral("-page");
    QProcess ppm;
    ppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                           QStringLiteral("-scale-to"), QStringLiteral("800"), pdfPath, pngBase});
    if (!ppm.waitForFinished(60000)) return 0;
    const QImage page(pngBase + QStringLiteral(".png"));
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if ((page.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
    return inked;
}

}  // namespace krvvu::test
