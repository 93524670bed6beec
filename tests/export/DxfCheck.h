// What the export tests judge a DXF file with: its group code pairs read
// back here, ezdxf's audit (through dxf_check.py) and LibreCAD's dxf2pdf.
#pragma once

#include <QJsonObject>
#include <QString>
#include <string>
#include <vector>

#include "support/RequireTool.h"

namespace krvvu::test {

struct DxfGroup {
    int code = 0;
    std::string value;
};

// One object of a section: its groups from its "0" group up to the next.
struct DxfObject {
    std::vector<DxfGroup> groups;
    std::string Type() const { return groups.empty() ? std::string() : groups.front().value; }
    // The first value of the code ("" when absent) and every value of it.
    std::string Value(int code) const;
    double Real(int code) const;
    std::vector<std::string> Values(int code) const;
    bool Has(int code) const;
};

std::vector<DxfGroup> DxfGroups(const std::string& bytes);
// The objects between "2 NAME" of a section and its ENDSEC.
std::vector<DxfObject> DxfSection(const std::string& bytes, const std::string& name);
// A header variable's first value ("" when absent).
std::string DxfHeaderValue(const std::string& bytes, const std::string& variable);

// A python3 that has ezdxf, or empty.
QString PythonWithEzdxf();

// dxf_check.py's report on a file, or an object holding "read_error".
QJsonObject EzdxfReport(const QString& python, const QString& dxfPath);

// Runs `librecad dxf2pdf` on the file (fitted to the page) and turns the
// page into pixels with pdftoppm: how many of them are not white (0 when
// no PDF was written: LibreCAD prints an empty page for a file it reads no
// entity from), with LibreCAD's output in *log.
int LibreCadInkedPixels(const QString& dxfPath, const QString& pdfPath, QString* log);

}  // namespace krvvu::test

// Ends the test, skipped or failed as KRVVU_REQUIRE_TOOL does, when no
// python3 with ezdxf is found; `python` receives the interpreter.
#define KRVVU_REQUIRE_EZDXF(python)                                                                       \
    do {                                                                                                  \
        python = ::krvvu::test::PythonWithEzdxf();                                                        \
        if (python.isEmpty()) {                                                                           \
            if (::krvvu::test::ToolsRequired())                                                           \
                GTEST_FAIL() << "python3 with ezdxf is not installed (Debian package python3-ezdxf) and " \
                                "KRVVU_REQUIRE_TOOLS is set";                                             \
            GTEST_SKIP() << "python3 with ezdxf is not installed (Debian package python3-ezdxf)";         \
        }                                                                                                 \
    } while (0)
