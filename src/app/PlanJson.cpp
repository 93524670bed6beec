/*
 * Turns a read plan and its measured extent into the JSON text krvvu info prints. A small writer
 * appends tokens to a byte array and places commas itself by tracking whether the open container
 * is still empty and whether a key has just been written. PlanToJson drives it in a fixed order:
 * the path and saved view, the layer table, every element with the fields its task has, the raw
 * record as hex, and the extent. The writer checks nothing, so callers must write a Key before
 * each value inside an object and pair every Open with a Close of the matching bracket.
 */
#include "app/PlanJson.h"

#include "draw/render/Extent.h"
#include "plan/AnsiText.h"
#include "plan/Plan.h"

namespace krvvu {

namespace {

// A small writer that keeps keys in the order they are written (the order of
// the documented output), unlike QJsonObject.
class Json {
public:
    // The text built so far, in UTF-8; PlanToJson returns it as it stands.
    QByteArray out;

    // Leaves afterKey_ set so that the value written next gets no comma; first_ is reset by that
    // value's Sep.
    void Key(const char* k) {
        Sep();
        Str(QString::fromLatin1(k));
        out += ':';
        first_ = true;
        afterKey_ = true;
    }
    // Sets first_ after the bracket, so the container's first member gets no leading comma.
    void Open(char c) {
        Sep();
        out += c;
        first_ = true;
    }
    // Clears first_, so the container's next sibling gets a comma before it.
    void Close(char c) {
        out += c;
        first_ = false;
    }
    // Writes the whole int64 range; callers pass int32 fields widened to it.
    void Int(int64_t v) {
        Sep();
        out += QByteArray::number(qlonglong(v));
    }
    void Bool(bool v) {
        Sep();
        out += v ? "true" : "false";
    }
    void String(const QString& s) {
        Sep();
        Str(s);
    }
    // A point becomes a two-number array, for example [120,-40].
    void Point(int32_t x, int32_t y) {
        Open('[');
        Int(x);
        Int(y);
        Close(']');
    }

private:
    // Tracing {"a":1,"b":[]}: Open sets first_, so Key "a" writes no comma and sets afterKey_;
    // Int(1) takes that flag and writes no comma; Key "b" then finds first_ false and writes the
    // comma.
    void Sep() {
        if (afterKey_) {
            afterKey_ = false;
            first_ = false;
            return;
        }
        if (!first_) out += ',';
        first_ = false;
    }
    void Str(const QString& s) {
        out += '"';
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u == '"')
                out += "\\\"";
            else if (u == '\\')
                out += "\\\\";
            else if (u == '\n')
                out += "\\n";
            else if (u == '\r')
                out += "\\r";
            else if (u == '\t')
                out += "\\t";
            else if (u < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(int(u), 16).rightJustified(2, '0');
            else
                out += QString(c).toUtf8();
        }
        out += '"';
    }
    // True while the open container has no member yet.
    bool first_ = true;
    // True between a key and its value, so the value is written straight after the colon.
    bool afterKey_ = false;
};

}  // namespace

// Keys come out in the order written here, which is the order of the documented output.
QByteArray PlanToJson(const Plan& plan, const QString& path, const ExtentBox& extent) {
    Json j;
    j.Open('{');
    j.Key("path");
    j.String(path);
    j.Key("loaded");
    j.Int(plan.loadedCount);
    j.Key("zoom");
    j.Int(plan.zoom);
    j.Key("restore");
    j.Int(plan.restoreFlag);
    j.Key("origin");
    j.Point(plan.viewOrigin.x, plan.viewOrigin.y);
    j.Key("layers");
    j.Open('[');
    const LayerTable& layers = plan.Layers();
    // Layers in the order of the layer table.
    for (int i = 0; i < layers.Count(); ++i) {
        const LayerEntry& e = layers.Entry(i);
        j.Open('{');
        j.Key("name");
        j.String(AnsiToQString(e.name));
        j.Key("visible");
        // The stored flags are numbers; any nonzero value is written as true.
        j.Bool(e.visible != 0);
        j.Key("active");
        j.Bool(e.active != 0);
        j.Close('}');
    }
    j.Close(']');
    j.Key("elements");
    j.Open('[');
    // The index is the element's position in the plan.
    for (int i = 0; i < plan.Count(); ++i) {
        const ElementRec& r = plan.At(i).Rec();
        const int task = r.Task();
        j.Open('{');
        j.Key("index");
        j.Int(i);
        j.Key("task");
        j.Int(task);
        j.Key("name");
        // The task's name as Latin-1 text, built from its data and size.
        j.String(QString::fromLatin1(TaskName(task).data(), qsizetype(TaskName(task).size())));
        j.Key("layer");
        j.String(AnsiToQString(r.LayerName()));
        j.Key("beg");
        j.Point(r.BegPt().x, r.BegPt().y);
        j.Key("end");
        j.Point(r.EndPt().x, r.EndPt().y);
        j.Key("width");
        j.Int(r.LnWidth());
        j.Key("style");
        j.Int(r.LnStyle());
        j.Key("mode");
        j.Int(r.LnMode());
        j.Key("color");
        j.Int(r.LnColour());
        j.Key("bkcolor");
        j.Int(r.LnBkColour());
        j.Key("fillColor");
        j.Int(r.FillColour());
        j.Key("fillIndex");
        j.Int(r.FillIndex());
        j.Key("kind");
        j.Int(r.Kind());
        // Text tasks get the font fields and their text, images only their text, and every other
        // task its point count and points.
        if (task == TaskText || task == TaskQuickText) {
            j.Key("font");
            j.String(AnsiToQString(r.FontName()));
            j.Key("fontColor");
            j.Int(r.FontColour());
            j.Key("size");
            j.Int(r.FontSize());
            j.Key("deg");
            j.Int(r.FontDeg());
            j.Key("bold");
            j.Bool(r.FontBold());
            j.Key("italic");
            j.Bool(r.FontItalic());
            j.Key("underline");
            j.Bool(r.FontUnderline());
            j.Key("strikeout");
            j.Bool(r.FontStrikeout());
            j.Key("text");
            j.String(AnsiToQString(r.Txt()));
        } else if (task == TaskImage) {
            j.Key("text");
            j.String(AnsiToQString(r.Txt()));
        } else {
            // numpts is the count the record stores, while pts lists UsedPointCount points; both
            // are written so either can be checked.
            const int n = r.UsedPointCount();
            j.Key("numpts");
            j.Int(r.NumPts());
            j.Key("pts");
            j.Open('[');
            for (int k = 0; k < n; ++k) j.Point(r.Pt(k).x, r.Pt(k).y);
            j.Close(']');
        }
        j.Key("hex");
        // All rec::kSize bytes of the record in lowercase hex, so fields without a key of their
        // own can still be read.
        j.String(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r.bytes.data()), rec::kSize).toHex()));
        j.Close('}');
    }
    j.Close(']');
    // The box the caller measured, written without change.
    j.Key("extent");
    j.Open('{');
    j.Key("minX");
    j.Int(extent.minX);
    j.Key("minY");
    j.Int(extent.minY);
    j.Key("maxX");
    j.Int(extent.maxX);
    j.Key("maxY");
    j.Int(extent.maxY);
    j.Close('}');
    j.Close('}');
    // A closing newline, so the printed object ends its line on stdout.
    j.out += '\n';
    return j.out;
}

}  // namespace krvvu
