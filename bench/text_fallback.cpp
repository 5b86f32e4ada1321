// Drawing a bar-cell line of text into a memory bitmap with the 13-pixel "Helv" font: a
// line the face has every character of, a line of mixed scripts and symbols whose missing
// characters come from stand-in faces (after the first pass, which finds and renders
// them), measuring that mixed line, and the first use of characters never drawn before
// (each one looked up among the stand-in faces and rendered).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "platform/gpi/gpi.h"

namespace {

constexpr const char* kLatin = "CPU 07%  Mail 3  12:34:56  Down 1.2 kB/s  Disk 81%";
// The same number of characters; the check mark, star, arrows, CJK, Hangul and the
// face are not in the face the line is drawn with.
constexpr const char* kMixed =
    "CPU 07% \xE2\x9C\x93 Mail 3 \xE2\x98\x85 \xE6\x9D\xB1\xE4\xBA\xAC 12:34 \xEA\xB0\x80 "
    "\xE2\x87\xA7" "1.2 kB/s \xF0\x9F\x98\x80 Disk 81%";

class Line {
 public:
  Line() {
    dc_ = DevOpenDC(0, OD_MEMORY, "*", 0, nullptr, 0);
    SIZEL size{0, 0};
    ps_ = GpiCreatePS(0, dc_, &size, PU_PELS | GPIF_LONG | GPIA_ASSOC);
    BITMAPINFOHEADER2 header{sizeof header, 400, 20, 1, 32};
    bm_ = GpiCreateBitmap(ps_, &header, 0, nullptr, nullptr);
    GpiSetBitmap(ps_, bm_);
    FATTRS f{};
    f.usRecordLength = sizeof f;
    std::strcpy(f.szFacename, "Helv");
    f.usCodePage = CODEPAGE_UTF8;
    f.lMaxBaselineExt = 13;
    GpiCreateLogFont(ps_, nullptr, 1, &f);
    GpiSetCharSet(ps_, 1);
    GpiSetColor(ps_, CLR_WHITE);
  }
  ~Line() {
    GpiSetBitmap(ps_, 0);
    GpiDeleteBitmap(bm_);
    GpiDestroyPS(ps_);
    DevCloseDC(dc_);
  }
  void draw(const std::string& text) {
    const POINTL at{2, 5};
    GpiCharStringAt(ps_, &at, LONG(text.size()), text.c_str());
  }
  LONG width(const std::string& text) {
    POINTL box[TXTBOX_COUNT];
    GpiQueryTextBox(ps_, LONG(text.size()), text.c_str(), TXTBOX_COUNT, box);
    return box[TXTBOX_CONCAT].x;
  }

 private:
  HDC dc_ = 0;
  HPS ps_ = 0;
  HBITMAP bm_ = 0;
};

void BM_DrawLine(benchmark::State& state) {
  const std::string text = state.range(0) ? kMixed : kLatin;
  Line line;
  line.draw(text);  // the first pass finds the stand-in faces
  for (auto _ : state) line.draw(text);
  state.SetLabel(state.range(0) ? "mixed, stand-ins known" : "latin only");
}
BENCHMARK(BM_DrawLine)->Arg(0)->Arg(1);

void BM_MeasureMixedLine(benchmark::State& state) {
  const std::string text = kMixed;
  Line line;
  line.width(text);
  for (auto _ : state) benchmark::DoNotOptimize(line.width(text));
}
BENCHMARK(BM_MeasureMixedLine);

// UTF-8 of a character of the Basic Multilingual Plane from U+0800 on.
std::string utf8(char32_t c) {
  return {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
}

// Characters of the CJK block in turn, each new to the font (the block holds far more
// than a font keeps, so a character comes round again only after it was dropped).
void BM_FirstUseOfACharacter(benchmark::State& state) {
  Line line;
  line.draw(kMixed);
  char32_t c = 0x4E00;
  for (auto _ : state) {
    line.draw(utf8(c));
    c = c == 0x9FFF ? 0x4E00 : c + 1;
  }
}
BENCHMARK(BM_FirstUseOfACharacter);

}  // namespace

BENCHMARK_MAIN();
