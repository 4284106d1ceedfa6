#include "convert/conversion_state_text.h"

#include <charconv>

#include "base/settings.h"
#include "formats/platform.h"
#include "project/project_file.h"

namespace {
// Appends values separated by blanks; doubles exactly (shortest round-trip form).
class StateWriter {
  public:
    StateWriter& operator<<(const std::string& text) {
        // Each string is preceded by its length, so that no two lists of strings run together.
        out_ += std::to_string(text.size());
        out_ += ':';
        out_ += text;
        out_ += ' ';
        return *this;
    }
    StateWriter& operator<<(double value) {
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        out_.append(buffer, end);
        out_ += ' ';
        return *this;
    }
    StateWriter& operator<<(int64_t value) {
        out_ += std::to_string(value);
        out_ += ' ';
        return *this;
    }
    StateWriter& operator<<(const Rgb8& colour) {
        return *this << int64_t{colour.red} << int64_t{colour.green} << int64_t{colour.blue};
    }
    std::string Text() { return std::move(out_); }

  private:
    std::string out_;
};

void WriteConvertSettings(StateWriter& out, const ConvertSettings& c) {
    out << c.maskColor << c.zerocolor;
    for (int i = 0; i < 3; ++i) {
        out << c.gamma[i] << c.add[i] << c.alpha[i];
    }
    for (int32_t value : {c.mode, c.shades, c.shadesBefore, c.truncate, c.useMaxColors,
                          c.maxPrecision, c.colorization, c.firsttileempty, c.fastPalReduction,
                          c.palReducPost, c.tilex, c.tiley, c.flip}) {
        out << int64_t{value};
    }
}

void WriteSystemSettings(StateWriter& out, const SystemSettings& s) {
    for (int64_t value : {int64_t{s.saveMapsParams}, int64_t{s.saveMapsParamsAuto},
                          int64_t{s.maxObjects}, int64_t{s.MaxMemory}, int64_t{s.maxImageSide},
                          int64_t{s.autoFormatSelection}, int64_t{s.emulGBA}}) {
        out << value;
    }
}

void WriteRecord(StateWriter& out, const Element& record) {
    out << record.base << record.file << record.name << record.folder << int64_t{record.flags};
}
}  // namespace

std::string ConversionStateText() {
    StateWriter out;
    out << ProjectSettingsText();
    WriteConvertSettings(out, Settings.convert);
    WriteSystemSettings(out, Settings.system);
    out << (Platforms.current != nullptr ? Platforms.current->name : std::string())
        << int64_t{Platforms.currentMode};
    return out.Text();
}

std::string ConversionJobText(const ConversionJob& job, int colours) {
    StateWriter out;
    for (const Element& record : job.records) {
        WriteRecord(out, record);
    }
    const ConversionParameters& p = job.parameters;
    for (int64_t value :
         {int64_t{p.sourceWidth}, int64_t{p.sourceHeight}, int64_t{p.destWidth},
          int64_t{p.destHeight}, int64_t{p.tileWidth}, int64_t{p.tileHeight}, int64_t{p.makeMap},
          int64_t{p.optimizeTiles}, int64_t{p.useExistingTileset}, int64_t{p.reuseTiles},
          int64_t{p.useExistingPalette}, int64_t{p.sharePalette}, int64_t{p.mapType},
          int64_t{p.mirrorTiles}, int64_t{p.shareBankTiles}, int64_t{colours}}) {
        out << value;
    }
    out << job.cNames.tileset << job.cNames.bitmap << job.cNames.palette << job.cNames.map;
    return out.Text();
}
