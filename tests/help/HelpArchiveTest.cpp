// The help archive the build makes: it unpacks, its sum file matches the
// pages, every link of every page leads to a page (and anchor) that exists,
// and every page the program opens by name is there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "help/HelpWindow.h"
#include "plan/TestFiles.h"
#include "plan/ZipArchive.h"
#include "session/HelpPages.h"

namespace krvvu {
namespace {

// The folder given by the KRVVU_DATA_DIR macro, which holds the help archive html.gde and its sum
// file hlp.crc.
const QString kData = QStringLiteral(KRVVU_DATA_DIR);

class HelpArchiveTest : public ::testing::Test {
protected:
    // Unpacks the whole archive into a fresh temporary folder before each test; a fatal failure
    // here keeps the test body from running, so every test sees a complete unpacking with no entry
    // failed or refused.
    void SetUp() override {
        auto zip = ZipArchive::Open(kData + QStringLiteral("/html.gde"));
        ASSERT_NE(zip, nullptr);
        const ZipArchive::ExtractResult r = zip->ExtractAll(folder.Root());
        ASSERT_GT(r.extracted, 0);
        ASSERT_TRUE(r.failed.isEmpty());
        ASSERT_TRUE(r.refused.isEmpty());
    }
    QString Text(const QString& page) { return QString::fromUtf8(folder.Read(page)); }
    // Collects the double-quoted values of name and id attributes; single-quoted or unquoted
    // values are not found.
    static QSet<QString> Anchors(const QString& html) {
        QSet<QString> out;
        static const QRegularExpression re(QStringLiteral(R"re((?:name|id)\s*=\s*"([^"]+)")re"));
        for (auto m = re.globalMatch(html); m.hasNext();) out.insert(m.next().captured(1));
        return out;
    }
    test::TempFolder folder;
};

TEST_F(HelpArchiveTest, EveryLinkLeadsToAPageThatExists) {
    const QStringList pages = QDir(folder.Root()).entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty());
    // Captures every double-quoted href and src value, an empty one included.
    static const QRegularExpression link(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"));
    int links = 0;
    for (const QString& page : pages) {
        const QString html = Text(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            ++links;
            const std::string where = (page + QStringLiteral(" -> ") + target).toStdString();
            // Targets starting with cmd_ are commands for the help window, not pages, and only
            // these two are allowed.
            if (target.startsWith(QStringLiteral("cmd_"))) {
                EXPECT_TRUE(target == QStringLiteral("cmd_closewindow") || target == QStringLiteral("cmd_copyerrorlog"))
                    << where;
                continue;
            }
            // Pages link only to each other: no web addresses, no absolute paths.
            EXPECT_FALSE(target.contains(QLatin1Char(':'))) << where;
            EXPECT_FALSE(target.startsWith(QLatin1Char('/'))) << where;
            // The target is split at its first hash: layers.html#x gives the file layers.html and
            // the anchor x, while #x alone has no file and points into the page itself.
            const qsizetype hash = target.indexOf(QLatin1Char('#'));
            const QString file = hash < 0 ? target : target.left(hash);
            const QString anchor = hash < 0 ? QString() : target.mid(hash + 1);
            const QString linked = file.isEmpty() ? page : file;
            // A missing page stops the whole test, since its anchors could not be read.
            ASSERT_TRUE(folder.Exists(linked)) << where;
            if (!anchor.isEmpty()) {
                EXPECT_TRUE(Anchors(Text(linked)).contains(anchor)) << where;
            }
        }
    }
    // There must be more links in total than there are pages.
    EXPECT_GT(links, int(pages.size()));
}

TEST_F(HelpArchiveTest, PagesTheProgramOpensByNameAreThere) {
    QStringList wanted = HelpPanelPages();
    // Pages opened by name are added to those HelpPanelPages lists.
    wanted << QStringLiteral("overview.html") << QStringLiteral("qanda.html") << QStringLiteral("aboutcad.html")
           << QStringLiteral("support.html") << QStringLiteral("layers.html") << QStringLiteral("export_options.html")
           << QStringLiteral("printing.html") << QStringLiteral("print_to_scale.html")
           << QStringLiteral("printing_problems.html") << QStringLiteral("printing_hints.html")
           << QStringLiteral("text_scaling.html") << QStringLiteral("preferences.html")
           << QStringLiteral("colour_chooser.html") << QStringLiteral("picture_browser.html")
           << QStringLiteral("detailed_preview.html") << QStringLiteral("limit_text.html")
           << QStringLiteral("print_scale_info.html") << QStringLiteral("zoom.html");
    for (const QString& page : wanted) EXPECT_TRUE(folder.Exists(page)) << page.toStdString();
    EXPECT_TRUE(Text(QStringLiteral("support.html")).contains(QStringLiteral("errorlog.log")));
}

TEST_F(HelpArchiveTest, SumFileMatchesTheUnpackedPages) {
    QFile sum(kData + QStringLiteral("/hlp.crc"));
    ASSERT_TRUE(sum.open(QIODevice::ReadOnly));
    // The first line of the sum file, trimmed, is read as an integer; toLongLong gives 0 for text
    // it cannot parse, which the last check rejects.
    const qint64 stored = sum.readLine().trimmed().toLongLong();
    EXPECT_EQ(stored, HelpPagesSum(folder.Root()));
    EXPECT_NE(stored, 0);
}

}  // namespace
}  // namespace krvvu
