#include "picture/PictureImport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "picture/ColorDistance.h"
#include "project/ProjectOps.h"
#include "view/Render.h"

namespace tavik::picture {
namespace {

constexpr int kCellPixels = 64;
constexpr int kCells = kScreenColumns * kScreenRows;
// The cost of an opaque pixel shown in colour 0: never the best choice.
constexpr float kForbidden = 1000.0f;
// Peak-to-peak offset of the ordered dither, in 8-bit channel units.
constexpr double kOrderedSpread = 56.0;
// Error diffusion: the share of the received error a run's pair is chosen
// with, the share of each pixel's error passed on, and its bound. Full error
// makes the pairs chase it into colours the picture does not have.
constexpr double kPairShare = 0.5;
constexpr double kCarried = 0.8;
constexpr double kMaxError = 48.0;
// Merged clusters get their rows chosen again for all their members, then
// every cell goes to its nearest character; this many times.
constexpr int kRefinementRounds = 2;

// The palette as displayed, in RGB and in Lab, with every colour-to-colour distance worked out in
// advance. Dithered cells take their merge costs from that table.
struct Shown {
    std::array<Byte, 3> rgb[Palette::kColors];
    Lab lab[Palette::kColors];
    std::array<float, Palette::kColors> distance[Palette::kColors];  // palette colour to colour
    Shown() {
        const Palette palette;
        for (int c = 0; c < Palette::kColors; ++c) {
            const Rgb32 v = DisplayColor(palette, c);
            rgb[c] = {Byte(v >> 16), Byte(v >> 8), Byte(v)};
            lab[c] = SrgbToLab(rgb[c][0], rgb[c][1], rgb[c][2]);
        }
        for (int c = 0; c < Palette::kColors; ++c)
            for (int k = 0; k < Palette::kColors; ++k) distance[c][std::size_t(k)] = float(DeltaE2000(lab[c], lab[k]));
    }
};

// Built on the first call and shared by all later ones.
const Shown& ShownColors() {
    static const Shown shown;
    return shown;
}

// True for pixels that should show colour 0: alpha below 128, or exactly the displayed value of
// colour 0. A grey one step off in a single channel is an ordinary opaque colour.
bool IsColorZero(const Byte* rgba) {
    const auto& grey = ShownColors().rgb[0];
    return rgba[3] < 128 || (rgba[0] == grey[0] && rgba[1] == grey[1] && rgba[2] == grey[2]);
}

// The costs of an opaque pixel, whatever its value: colour 0 forbidden.
ColorCosts OpaqueCosts(const Byte* rgb) {
    const auto& shown = ShownColors();
    const Lab lab = SrgbToLab(rgb[0], rgb[1], rgb[2]);
    ColorCosts costs{};
    costs[0] = kForbidden;
    for (int c = 1; c < Palette::kColors; ++c) costs[std::size_t(c)] = float(DeltaE2000(lab, shown.lab[c]));
    return costs;
}

// Pixel costs by colour, computed once per distinct colour.
class CostCache {
public:
    // Room for 65536 colours up front avoids repeated rehashing while a colourful picture is
    // scanned.
    CostCache() { index_.reserve(1 << 16); }
    // A pixel of the picture: colour 0 when it is transparent or colour 0's grey.
    int indexOf(const Byte* rgba) { return IsColorZero(rgba) ? add(0u, rgba, false) : indexOfOpaque(rgba); }
    // A pixel the dither moved: opaque whatever its value, colour 0's grey
    // included, since the colour-0 rule is for the picture's own pixels.
    int indexOfOpaque(const Byte* rgb) {
        // Bit 24 keeps opaque keys apart from key 0, which all colour-0 pixels share. Without it
        // opaque black would have key 0 too and receive colour 0's costs.
        return add(0x1000000u | (std::uint32_t(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2], rgb, true);
    }
    // The reference holds only until a new colour is added, since growing costs_ may move its
    // entries. Look up the index first, and copy the costs if more colours may follow.
    const ColorCosts& operator[](int index) const { return costs_[std::size_t(index)]; }

private:
    // The index offered to the map is the current size of costs_, which is exactly where the
    // push_back puts a new entry. For a known key the offer is ignored and nothing is computed.
    int add(std::uint32_t key, const Byte* rgba, bool opaque) {
        const auto [it, inserted] = index_.try_emplace(key, int(costs_.size()));
        if (inserted) costs_.push_back(opaque ? OpaqueCosts(rgba) : PixelCosts(rgba));
        return it->second;
    }

    std::unordered_map<std::uint32_t, int> index_;
    std::vector<ColorCosts> costs_;
};

// One 8 x 8 character: a pattern byte and a colour byte per row, laid out as in PatternTable and
// ColorTable.
struct Cell {
    std::array<Byte, 8> pattern{};
    std::array<Byte, 8> color{};
    // Pixels count row by row from the top left: p = 10 is row 1, column 2, tested with mask 0x20.
    // A set bit shows the high nibble, a clear one the low nibble.
    int colorAt(int p) const {
        const int y = p >> 3;
        return (pattern[y] & (0x80 >> (p & 7))) ? color[y] >> 4 : color[y] & 15;
    }
    // All 16 bytes packed into two integers, so equal keys mean identical bytes. Cells that merely
    // look alike match only because Canonical gives each row a single form.
    std::pair<std::uint64_t, std::uint64_t> key() const {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, pattern.data(), 8);
        std::memcpy(&b, color.data(), 8);
        return {a, b};
    }
};

struct KeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
        // The multiplication scrambles the pattern before the XOR; otherwise any cell whose
        // pattern bytes equal its colour bytes would hash from 0.
        return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

// Gives rows that look the same the same bytes. A row of one colour becomes pattern 0 with that
// colour in both nibbles (7 * 17 = 0x77). Otherwise the higher colour number is the foreground:
// pattern 0xF0 with 2 on 7 becomes 0x0F with 0x72. The error is returned as 0, for the caller to
// fill in.
RowChoice Canonical(Byte pattern, int foreground, int background) {
    if (foreground == background || pattern == 0) return {0, Byte(background * 17), 0};
    if (pattern == 0xFF) return {0, Byte(foreground * 17), 0};
    if (foreground < background) {
        std::swap(foreground, background);
        pattern = Byte(~pattern);
    }
    return {pattern, Byte(foreground << 4 | background), 0};
}

// Rounds to the nearest integer before limiting to 0 to 255.
Byte Clamp8(double v) { return Byte(std::clamp(std::lround(v), 0L, 255L)); }

// The 256 x 192 screen picture: the picture at the top left, opaque black
// around it.
RgbaImage Canvas(const RgbaImage& picture) {
    RgbaImage canvas(kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (x < picture.width && y < picture.height) {
                const Byte* p = picture.at(x, y);
                canvas.set(x, y, p[0], p[1], p[2], p[3]);
            } else {
                canvas.set(x, y, 0, 0, 0);
            }
        }
    return canvas;
}

constexpr int kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

// The rows of every screen cell, [row * 32 + column].
std::vector<Cell> QuantiseScreen(const RgbaImage& canvas, const std::vector<int>& source, CostCache& cache, Dither dither) {
    std::vector<Cell> cells(kCells);
    // Files a row under its cell: x0 = 24, y = 17 is row 1 of cell 2 * 32 + 3 = 67.
    auto store = [&](int x0, int y, const RowChoice& row) {
        Cell& cell = cells[std::size_t((y / 8) * kScreenColumns + x0 / 8)];
        cell.pattern[y % 8] = row.pattern;
        cell.color[y % 8] = row.color;
    };
    if (dither == Dither::Diffusion) {
        // Floyd-Steinberg in scan order: each 8-pixel run takes its pair from
        // the colours with the error received so far, then its pixels pick
        // between the two and pass their own error on.
        std::vector<std::array<double, 3>> current(kScreenWidth + 2), next(kScreenWidth + 2);
        // Both error rows are shifted by one: entry x + 1 belongs to pixel x. The spare entry at
        // each end takes the error pushed off the screen's edges, so no bounds tests are needed.
        const auto& shown = ShownColors();
        for (int y = 0; y < kScreenHeight; ++y) {
            // After the swap below, next still holds the errors of the row just finished, so it
            // has to be cleared before anything is added to it.
            std::fill(next.begin(), next.end(), std::array<double, 3>{0, 0, 0});
            for (int x0 = 0; x0 < kScreenWidth; x0 += 8) {
                std::array<ColorCosts, 8> costs;
                for (int i = 0; i < 8; ++i) {
                    const Byte* p = canvas.at(x0 + i, y);
                    const auto& e = current[std::size_t(x0 + i + 1)];
                    // These colours only help to choose the pair, using the error known before the
                    // run starts. Error passed along inside the run is not in them yet.
                    const Byte q[4] = {Clamp8(p[0] + kPairShare * e[0]), Clamp8(p[1] + kPairShare * e[1]),
                                       Clamp8(p[2] + kPairShare * e[2]), p[3]};
                    // Colour-0 pixels ignore the received error and keep the costs of their source
                    // pixel, so they still prefer colour 0.
                    costs[std::size_t(i)] = cache[IsColorZero(p) ? source[std::size_t(y * kScreenWidth + x0 + i)] : cache.indexOfOpaque(q)];
                }
                const RowChoice pair = ChooseRow(costs);
                const int fg = pair.color >> 4, bg = pair.color & 15;
                Byte pattern = 0;
                for (int i = 0; i < 8; ++i) {
                    const int x = x0 + i;
                    const Byte* p = canvas.at(x, y);
                    // A colour-0 pixel takes the nearer of the two colours and stops there: the
                    // error it received is dropped and it passes none on.
                    if (IsColorZero(p)) {
                        const ColorCosts& c = cache[source[std::size_t(y * kScreenWidth + x)]];
                        if (c[fg] < c[bg]) pattern |= Byte(0x80 >> i);
                        continue;
                    }
                    auto& e = current[std::size_t(x + 1)];
                    // Now the full received error is added. Limiting the sum to the channel range
                    // keeps the error from building up where the palette cannot reach the wanted
                    // colour.
                    const double v[3] = {std::clamp(p[0] + e[0], 0.0, 255.0), std::clamp(p[1] + e[1], 0.0, 255.0),
                                         std::clamp(p[2] + e[2], 0.0, 255.0)};
                    const Byte q[4] = {Clamp8(v[0]), Clamp8(v[1]), Clamp8(v[2]), 255};
                    const ColorCosts& c = cache[cache.indexOfOpaque(q)];
                    const int chosen = c[fg] < c[bg] ? fg : bg;
                    // For a one-colour pair both nibbles are equal, and the pattern stays 0.
                    if (chosen == fg && fg != bg) pattern |= Byte(0x80 >> i);
                    for (int k = 0; k < 3; ++k) {
                        // The error is measured against the colour really shown. A channel wanted
                        // 40 higher than shown carries 0.8 * 40 = 32: 14 goes to the right, then
                        // 6, 10 and 2 to the lower left, below and lower right.
                        const double err = std::clamp(kCarried * (v[k] - shown.rgb[chosen][std::size_t(k)]), -kMaxError, kMaxError);
                        current[std::size_t(x + 2)][std::size_t(k)] += err * 7 / 16;
                        next[std::size_t(x)][std::size_t(k)] += err * 3 / 16;
                        next[std::size_t(x + 1)][std::size_t(k)] += err * 5 / 16;
                        next[std::size_t(x + 2)][std::size_t(k)] += err * 1 / 16;
                    }
                }
                // Although the pair came from ChooseRow, the dithered pattern may use just one of
                // its colours, so the row needs its canonical form again.
                store(x0, y, Canonical(pattern, fg, bg));
            }
            // The errors gathered for the row below become the ones it receives.
            std::swap(current, next);
        }
        return cells;
    }
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x0 = 0; x0 < kScreenWidth; x0 += 8) {
            std::array<ColorCosts, 8> costs;
            for (int i = 0; i < 8; ++i) {
                const int x = x0 + i;
                int index = source[std::size_t(y * kScreenWidth + x)];
                const Byte* p = canvas.at(x, y);
                if (dither == Dither::Ordered && !IsColorZero(p)) {
                    // The matrix value 0 gives -27.5625 and 63 gives +27.5625, so the offsets
                    // balance around zero. All three channels move together, which changes the
                    // brightness and, apart from clamping, not the balance between channels.
                    const double offset = ((kBayer[y & 7][x & 7] + 0.5) / 64.0 - 0.5) * kOrderedSpread;
                    const Byte q[4] = {Clamp8(p[0] + offset), Clamp8(p[1] + offset), Clamp8(p[2] + offset), 255};
                    index = cache.indexOfOpaque(q);
                }
                costs[std::size_t(i)] = cache[index];
            }
            store(x0, y, ChooseRow(costs));
        }
    return cells;
}

// The error of showing the pixels summed in costs (64 x 16) as cell.
float CellError(const float* costs, const Cell& cell) {
    float sum = 0;
    for (int p = 0; p < kCellPixels; ++p) sum += costs[p * Palette::kColors + cell.colorAt(p)];
    return sum;
}

// Each row has its own colour pair, so choosing the eight rows separately already gives the
// cheapest cell for these summed costs.
Cell BestCell(const float* costs) {
    Cell cell;
    for (int y = 0; y < 8; ++y) {
        std::array<ColorCosts, 8> row;
        for (int x = 0; x < 8; ++x)
            std::copy_n(costs + (y * 8 + x) * Palette::kColors, Palette::kColors, row[std::size_t(x)].begin());
        const RowChoice choice = ChooseRow(row);
        cell.pattern[std::size_t(y)] = choice.pattern;
        cell.color[std::size_t(y)] = choice.color;
    }
    return cell;
}

// Leaves at most limit new characters: returns them and, for each distinct
// cell, the index of the character that shows it: below the returned size one
// of those, else characters.size() + f for fixed[f].
//
// Greedy removal over the distinct cells as candidate characters, beside the
// fixed ones, which stay as they are and are never removed: every cell is
// shown by its cheapest remaining candidate, and the removable candidate
// whose removal adds the least error (its cells moving to their second
// choice, which may be a fixed one) goes first. The clusters then get their
// rows chosen for all their pixels at once, and each cell moves to its
// cheapest character, new or fixed. With no fixed characters at least one
// new one must be allowed.
std::vector<Cell> Merge(const std::vector<Cell>& distinct, const std::vector<float>& costSum, int limit,
                        const std::vector<Cell>& fixed, std::vector<int>& shownBy) {
    const int n = int(distinct.size());
    shownBy.resize(std::size_t(n));
    if (n <= limit) {
        for (int i = 0; i < n; ++i) shownBy[std::size_t(i)] = i;
        return distinct;
    }
    constexpr int kStride = kCellPixels * Palette::kColors;
    auto costsOf = [&](int i) { return &costSum[std::size_t(i) * kStride]; };
    // Candidates: the distinct cells, then the fixed characters.
    const int candidates = n + int(fixed.size());
    auto candidate = [&](int j) -> const Cell& { return j < n ? distinct[std::size_t(j)] : fixed[std::size_t(j - n)]; };
    std::vector<float> d(static_cast<std::size_t>(n) * candidates);
    {
        std::vector<std::array<std::uint16_t, kCellPixels>> colors(static_cast<std::size_t>(candidates));
        for (int j = 0; j < candidates; ++j)
            for (int p = 0; p < kCellPixels; ++p) colors[std::size_t(j)][std::size_t(p)] = std::uint16_t(p * Palette::kColors + candidate(j).colorAt(p));
        for (int i = 0; i < n; ++i) {
            const float* c = costsOf(i);
            for (int j = 0; j < candidates; ++j) {
                float sum = 0;
                for (int p = 0; p < kCellPixels; ++p) sum += c[colors[std::size_t(j)][std::size_t(p)]];
                d[std::size_t(i) * candidates + j] = sum;
            }
        }
    }
    auto dist = [&](int i, int j) { return double(d[std::size_t(i) * candidates + j]); };
    std::vector<char> alive(static_cast<std::size_t>(candidates), 1);
    std::vector<int> best(static_cast<std::size_t>(n)), second(static_cast<std::size_t>(n));
    std::vector<double> removalCost(static_cast<std::size_t>(candidates), 0.0);
    auto rescan = [&](int i) {
        int b = -1, s = -1;
        for (int j = 0; j < candidates; ++j) {
            if (!alive[std::size_t(j)]) continue;
            if (b < 0 || dist(i, j) < dist(i, b)) {
                s = b;
                b = j;
            } else if (s < 0 || dist(i, j) < dist(i, s)) {
                s = j;
            }
        }
        best[std::size_t(i)] = b;
        second[std::size_t(i)] = s;
    };
    auto contribution = [&](int i) { return second[std::size_t(i)] < 0 ? 0.0 : dist(i, second[std::size_t(i)]) - dist(i, best[std::size_t(i)]); };
    for (int i = 0; i < n; ++i) {
        rescan(i);
        removalCost[std::size_t(best[std::size_t(i)])] += contribution(i);
    }
    for (int remaining = n; remaining > limit; --remaining) {
        int r = -1;
        for (int j = 0; j < n; ++j)
            if (alive[std::size_t(j)] && (r < 0 || removalCost[std::size_t(j)] < removalCost[std::size_t(r)])) r = j;
        if (r < 0) break;  // not reached: more than limit >= 0 are alive
        alive[std::size_t(r)] = 0;
        for (int i = 0; i < n; ++i) {
            if (best[std::size_t(i)] != r && second[std::size_t(i)] != r) continue;
            if (best[std::size_t(i)] != r) removalCost[std::size_t(best[std::size_t(i)])] -= contribution(i);
            rescan(i);
            removalCost[std::size_t(best[std::size_t(i)])] += contribution(i);
        }
    }

    std::vector<Cell> characters;
    std::vector<int> slot(static_cast<std::size_t>(n), -1);
    for (int j = 0; j < n; ++j)
        if (alive[std::size_t(j)]) {
            slot[std::size_t(j)] = int(characters.size());
            characters.push_back(distinct[std::size_t(j)]);
        }
    for (int i = 0; i < n; ++i) {
        const int b = best[std::size_t(i)];
        shownBy[std::size_t(i)] = b < n ? slot[std::size_t(b)] : int(characters.size()) + b - n;
    }
    const int kept = int(characters.size());
    auto shownAs = [&](int k) -> const Cell& { return k < kept ? characters[std::size_t(k)] : fixed[std::size_t(k - kept)]; };

    std::vector<float> sum(kStride);
    for (int round = 0; round < kRefinementRounds; ++round) {
        std::vector<int> members(characters.size() + fixed.size(), 0);
        for (int i = 0; i < n; ++i) ++members[std::size_t(shownBy[std::size_t(i)])];
        for (std::size_t k = 0; k < characters.size(); ++k) {
            if (members[k] < 2) continue;
            std::fill(sum.begin(), sum.end(), 0.0f);
            for (int i = 0; i < n; ++i)
                if (shownBy[std::size_t(i)] == int(k))
                    for (int q = 0; q < kStride; ++q) sum[std::size_t(q)] += costsOf(i)[q];
            characters[k] = BestCell(sum.data());
        }
        for (int i = 0; i < n; ++i) {
            int& k = shownBy[std::size_t(i)];
            float bestError = CellError(costsOf(i), shownAs(k));
            for (int c = 0; c < kept + int(fixed.size()); ++c) {
                const float e = CellError(costsOf(i), shownAs(c));
                if (e < bestError) {
                    bestError = e;
                    k = c;
                }
            }
        }
    }
    return characters;
}

// The picture's screen after the row choice, its distinct cells and what
// showing each of them costs: what both entries share.
struct Prepared {
    RgbaImage placed;  // the picture as placed, scaled down by --fit
    CostCache cache;
    std::vector<int> source;  // the cost index of every canvas pixel
    // Identical cells share one entry, in screen order; each entry sums the
    // pixel costs of all the places it shows.
    std::vector<Cell> distinct;
    std::vector<float> costSum;
    std::vector<int> cellEntry;  // [row * 32 + column]
    bool inPicture(int x, int y) const { return x < placed.width && y < placed.height; }
};

constexpr int kStride = kCellPixels * Palette::kColors;

// Checks the picture and the range and quantises the screen; false, with the
// refusal in report, when refused.
bool Prepare(const RgbaImage& image, const ImportOptions& options, ImportReport& report, Prepared& prepared) {
    report.width = image.width;
    report.height = image.height;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != std::size_t(image.width) * image.height * 4) {
        report.refusal = "The picture is empty";
        return false;
    }
    const int first = options.firstCharacter, last = options.lastCharacter;
    if (first < 0 || last >= kCharacters || first > last) {
        report.refusal = "The character range " + std::to_string(first) + "-" + std::to_string(last) + " is not within 0-255";
        return false;
    }
    const bool fits = image.width <= kScreenWidth && image.height <= kScreenHeight;
    if (!fits && !options.fit) {
        report.tooLarge = true;
        report.refusal = "The picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                         " pixels, larger than the screen's " + std::to_string(kScreenWidth) + " x " +
                         std::to_string(kScreenHeight);
        return false;
    }
    prepared.placed = fits ? image : FitToScreen(image);
    const RgbaImage& placed = prepared.placed;
    report.placedWidth = placed.width;
    report.placedHeight = placed.height;

    const RgbaImage canvas = Canvas(placed);
    CostCache& cache = prepared.cache;
    std::vector<int>& source = prepared.source;
    source.resize(std::size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) source[std::size_t(y * kScreenWidth + x)] = cache.indexOf(canvas.at(x, y));

    // The floor: every row at its best, the picture's pixels alone counted.
    double floorSum = 0;
    for (int y = 0; y < placed.height; ++y)
        for (int x0 = 0; x0 < placed.width; x0 += 8) {
            std::array<ColorCosts, 8> costs{};
            for (int i = 0; i < 8; ++i)
                if (prepared.inPicture(x0 + i, y)) costs[std::size_t(i)] = cache[source[std::size_t(y * kScreenWidth + x0 + i)]];
            floorSum += ChooseRow(costs).error;
        }
    report.floorError = floorSum / (double(placed.width) * placed.height);

    const std::vector<Cell> screen = QuantiseScreen(canvas, source, cache, options.dither);
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, KeyHash> index;
    std::vector<Cell>& distinct = prepared.distinct;
    std::vector<float>& costSum = prepared.costSum;
    prepared.cellEntry.resize(kCells);
    for (int cell = 0; cell < kCells; ++cell) {
        const auto [it, inserted] = index.try_emplace(screen[std::size_t(cell)].key(), int(distinct.size()));
        if (inserted) {
            distinct.push_back(screen[std::size_t(cell)]);
            costSum.resize(costSum.size() + kStride, 0.0f);
        }
        prepared.cellEntry[std::size_t(cell)] = it->second;
        float* sum = &costSum[std::size_t(it->second) * kStride];
        const int x0 = (cell % kScreenColumns) * 8, y0 = (cell / kScreenColumns) * 8;
        for (int p = 0; p < kCellPixels; ++p) {
            // A dithered cell is its own target, or merging would undo the
            // dither: flat cells are the nearest to the source pixel by pixel.
            // Colour 0 stays out of reach of an opaque source pixel.
            const ColorCosts& own = cache[source[std::size_t((y0 + p / 8) * kScreenWidth + x0 + p % 8)]];
            const ColorCosts& c = options.dither == Dither::None ? own : ShownColors().distance[screen[std::size_t(cell)].colorAt(p)];
            sum[p * Palette::kColors] += own[0] == kForbidden ? kForbidden : c[0];
            for (int k = 1; k < Palette::kColors; ++k) sum[p * Palette::kColors + k] += c[std::size_t(k)];
        }
    }
    report.distinctCells = int(distinct.size());
    return true;
}

// A character that keeps its number and bytes: rows in canonical form.
struct FixedCharacter {
    Cell cell;
    int number = 0;
};

// The character cells of a set in canonical form: equal when they show the
// same pixels.
Cell CanonicalCell(const GraphicsSet& set, int character) {
    Cell cell;
    for (int y = 0; y < 8; ++y) {
        const Byte color = set.ColorTable[std::size_t(character)][std::size_t(y)];
        const RowChoice row = Canonical(set.PatternTable[std::size_t(character)][std::size_t(y)], color >> 4, color & 15);
        cell.pattern[std::size_t(y)] = row.pattern;
        cell.color[std::size_t(y)] = row.color;
    }
    return cell;
}

struct Numbered {
    std::vector<int> characterOfCell = std::vector<int>(kCells);  // [row * 32 + column]
    int added = 0;           // new characters written
    double errorSum = 0;     // over the picture's pixels
};

// Numbers the result for the screen: shownBy (by distinct entry) indexes
// characters, then fixed. Fixed characters keep their numbers; the new ones
// take slots in the order the screen first shows them and are written into
// set, equal ones sharing one (and one equal to a fixed one taking that).
Numbered NumberCharacters(const Prepared& prepared, const std::vector<Cell>& characters,
                          const std::vector<FixedCharacter>& fixed, const std::vector<int>& shownBy,
                          const std::vector<int>& slots, GraphicsSet& set) {
    Numbered result;
    const int kept = int(characters.size());
    auto cellOf = [&](int k) -> const Cell& { return k < kept ? characters[std::size_t(k)] : fixed[std::size_t(k - kept)].cell; };
    std::vector<int> characterOf(characters.size() + fixed.size(), -1);
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, int, KeyHash> numbered;
    for (std::size_t f = 0; f < fixed.size(); ++f) {
        characterOf[std::size_t(kept) + f] = fixed[f].number;
        numbered.try_emplace(fixed[f].cell.key(), fixed[f].number);
    }
    for (int cell = 0; cell < kCells; ++cell) {
        const int k = shownBy[std::size_t(prepared.cellEntry[std::size_t(cell)])];
        if (characterOf[std::size_t(k)] < 0) {
            const auto [it, inserted] = numbered.try_emplace(characters[std::size_t(k)].key(), 0);
            if (inserted) {
                const int next = slots[std::size_t(result.added++)];
                it->second = next;
                set.PatternTable[std::size_t(next)] = characters[std::size_t(k)].pattern;
                set.ColorTable[std::size_t(next)] = characters[std::size_t(k)].color;
            }
            characterOf[std::size_t(k)] = it->second;
        }
        result.characterOfCell[std::size_t(cell)] = characterOf[std::size_t(k)];
        const int column = cell % kScreenColumns, row = cell / kScreenColumns;
        for (int p = 0; p < kCellPixels; ++p) {
            const int x = column * 8 + p % 8, y = row * 8 + p / 8;
            if (prepared.inPicture(x, y))
                result.errorSum += prepared.cache[prepared.source[std::size_t(y * kScreenWidth + x)]][std::size_t(cellOf(k).colorAt(p))];
        }
    }
    return result;
}

}  // namespace

// For a colour-0 pixel, colour 0 costs nothing and the others cost their distance from its
// displayed grey. So when a row's two colours leave out 0, the pixel takes the closest substitute.
ColorCosts PixelCosts(const Byte* rgba) {
    if (!IsColorZero(rgba)) return OpaqueCosts(rgba);
    const auto& shown = ShownColors();
    ColorCosts costs{};
    for (int c = 1; c < Palette::kColors; ++c) costs[std::size_t(c)] = float(DeltaE2000(shown.lab[0], shown.lab[c]));
    return costs;
}

// Tries all 136 unordered pairs, including a colour with itself, and lets each pixel take the
// cheaper of the two, so the result has the least possible error. Colour 0 can share a row with
// opaque pixels: its cost of 1000 sends them to the other colour.
RowChoice ChooseRow(const std::array<ColorCosts, 8>& costs) {
    RowChoice best{0, 0, 0};
    bool found = false;
    for (int lo = 0; lo < Palette::kColors; ++lo)
        for (int hi = lo; hi < Palette::kColors; ++hi) {
            float error = 0;
            Byte pattern = 0;
            for (int x = 0; x < 8; ++x) {
                const float l = costs[std::size_t(x)][std::size_t(lo)], h = costs[std::size_t(x)][std::size_t(hi)];
                if (h < l) {
                    error += h;
                    pattern |= Byte(0x80 >> x);
                } else {
                    error += l;
                }
            }
            // The first of several equal pairs is kept, which makes the result repeatable.
            if (!found || error < best.error) {
                found = true;
                best = Canonical(pattern, hi, lo);
                // Canonical returned 0 here, so the error is stored after it.
                best.error = error;
            }
        }
    return best;
}

// Shrinks to fit both limits with one scale and never enlarges: 512 x 300 gives min(0.5, 0.64) and
// becomes 256 x 150.
RgbaImage FitToScreen(const RgbaImage& image) {
    if (image.width <= kScreenWidth && image.height <= kScreenHeight) return image;
    const double scale = std::min(double(kScreenWidth) / image.width, double(kScreenHeight) / image.height);
    // The lower limit matters for very thin pictures: 2560 x 4 scales by 0.1, and a height of 0.4
    // would round to 0.
    const int w = std::clamp(int(std::lround(image.width * scale)), 1, kScreenWidth);
    const int h = std::clamp(int(std::lround(image.height * scale)), 1, kScreenHeight);
    // Each output pixel averages the source area it covers, partial source
    // pixels by their covered fraction; colours weighted by alpha.
    struct Span {
        // The source pixels under one output pixel along one axis: the first index and the covered
        // length of each.
        int first = 0;
        std::vector<double> weights;
    };
    // Going from 5 to 2, the step is 2.5: output 0 covers pixels 0 to 2 with weights 1, 1, 0.5,
    // and output 1 starts at pixel 2 with 0.5, 1, 1. The test i < from stops a rounded-up end from
    // reaching past the last pixel.
    auto spans = [](int from, int to) {
        std::vector<Span> result(static_cast<std::size_t>(to));
        const double step = double(from) / to;
        for (int o = 0; o < to; ++o) {
            const double a = o * step, b = (o + 1) * step;
            Span& s = result[std::size_t(o)];
            s.first = int(std::floor(a));
            for (int i = s.first; i < from && i < b; ++i) s.weights.push_back(std::min<double>(b, i + 1) - std::max<double>(a, i));
        }
        return result;
    };
    const std::vector<Span> columns = spans(image.width, w), rows = spans(image.height, h);
    // Horizontal pass: premultiplied sums per source row, and the area of
    // opaque pixels of colour 0's grey.
    std::vector<std::array<double, 5>> across(std::size_t(w) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<double, 5> s{0, 0, 0, 0, 0};
            const Span& span = columns[std::size_t(x)];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const Byte* p = image.at(span.first + int(k), y);
                const double wa = span.weights[k] * p[3];
                // Weighting the colours by alpha keeps the hidden colour of transparent pixels out
                // of the average.
                s[0] += wa * p[0], s[1] += wa * p[1], s[2] += wa * p[2], s[3] += span.weights[k] * p[3];
                // The alpha test is needed because IsColorZero also accepts transparent pixels,
                // and those must not count as grey.
                if (p[3] >= 128 && IsColorZero(p)) s[4] += span.weights[k];
            }
            across[std::size_t(y) * w + x] = s;
        }
    const auto& grey = ShownColors().rgb[0];
    RgbaImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::array<double, 5> s{0, 0, 0, 0, 0};
            double area = 0;
            const Span& span = rows[std::size_t(y)];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const auto& v = across[std::size_t(span.first + int(k)) * w + x];
                for (int c = 0; c < 5; ++c) s[std::size_t(c)] += span.weights[k] * v[std::size_t(c)];
            }
            // The full area under the output pixel, transparent parts included; the alpha average
            // and the grey majority test both need it.
            for (double wx : columns[std::size_t(x)].weights)
                for (double wy : span.weights) area += wx * wy;
            // Nothing visible was covered, and the division below would be by zero.
            if (s[3] <= 0) {
                out.set(x, y, 0, 0, 0, 0);
                continue;
            }
            // Dividing by the summed alpha undoes the premultiplication.
            const Byte r = Clamp8(s[0] / s[3]), g = Clamp8(s[1] / s[3]);
            Byte b = Clamp8(s[2] / s[3]);
            // Other colours that average to colour 0's grey stay opaque: one
            // step of blue away, as colour 0 comes only from the picture's own
            // grey pixels (here: most of the area).
            if (r == grey[0] && g == grey[1] && b == grey[2] && 2 * s[4] < area) ++b;
            out.set(x, y, r, g, b, Clamp8(s[3] / area));
        }
    return out;
}

ImportReport ImportPicture(const RgbaImage& image, const ImportOptions& options, GraphicsSet& set) {
    ImportReport report;
    Prepared prepared;
    if (!Prepare(image, options, report, prepared)) return report;
    const int first = options.firstCharacter, last = options.lastCharacter;
    std::vector<int> shownBy;
    const std::vector<Cell> characters = Merge(prepared.distinct, prepared.costSum, last - first + 1, {}, shownBy);

    GraphicsSet result = set;
    std::vector<int> slots;
    for (int n = first; n <= last; ++n) {
        result.PatternTable[std::size_t(n)].fill(0);
        result.ColorTable[std::size_t(n)].fill(0x11);
        slots.push_back(n);
    }
    const Numbered numbered = NumberCharacters(prepared, characters, {}, shownBy, slots, result);
    for (int cell = 0; cell < kCells; ++cell)
        result.NameTable[std::size_t(cell % kScreenColumns)][std::size_t(cell / kScreenColumns)] =
            Byte(numbered.characterOfCell[std::size_t(cell)]);
    report.mergedCells = report.distinctCells - numbered.added;
    report.meanError = numbered.errorSum / (double(prepared.placed.width) * prepared.placed.height);
    report.imported = true;
    set = result;
    return report;
}

ProjectImportReport ImportPictureIntoProject(const RgbaImage& image, const ImportOptions& options, Project& project,
                                             const std::string& screenName) {
    ProjectImportReport report;
    const auto screen = std::find_if(project.screens.begin(), project.screens.end(),
                                     [&](const ProjectScreen& s) { return s.name == screenName; });
    report.replaced = screen != project.screens.end();
    if (!report.replaced) {
        if (std::string refusal = NameRefusal(project, screenName); !refusal.empty()) {
            report.refusal = std::move(refusal);
            return report;
        }
    }
    Prepared prepared;
    if (!Prepare(image, options, report, prepared)) return report;

    // What the other screens and the metatiles hold stays as it is.
    Project others;
    others.metatiles = project.metatiles;
    for (auto s = project.screens.begin(); s != project.screens.end(); ++s)
        if (s != screen) others.screens.push_back(*s);
    const std::array<bool, kCharacters> used = CharactersInUse(others);

    // A distinct cell that some character shows already, pixel for pixel,
    // takes it: a used one first, else a free one of the range, the lowest
    // number of each.
    const GraphicsSet& set = project.set;
    const int first = options.firstCharacter, last = options.lastCharacter;
    auto inRange = [&](int c) { return c >= first && c <= last; };
    using Key = std::pair<std::uint64_t, std::uint64_t>;
    std::unordered_map<Key, int, KeyHash> usedOf, freeOf;
    for (int c = 0; c < kCharacters; ++c) {
        if (used[std::size_t(c)]) usedOf.try_emplace(CanonicalCell(set, c).key(), c);
        else if (inRange(c)) freeOf.try_emplace(CanonicalCell(set, c).key(), c);
    }
    const int n = int(prepared.distinct.size());
    std::vector<int> exact(static_cast<std::size_t>(n), -1);
    std::array<bool, kCharacters> kept = used;
    for (int i = 0; i < n; ++i) {
        const Key key = prepared.distinct[std::size_t(i)].key();
        if (const auto u = usedOf.find(key); u != usedOf.end()) exact[std::size_t(i)] = u->second;
        else if (const auto f = freeOf.find(key); f != freeOf.end()) exact[std::size_t(i)] = f->second;
        if (exact[std::size_t(i)] >= 0) kept[std::size_t(exact[std::size_t(i)])] = true;
    }
    // The characters kept, by number, are those the rest may merge onto; the
    // free ones of the range take the new characters.
    std::vector<FixedCharacter> fixed;
    std::vector<int> fixedIndex(kCharacters, -1), slots;
    for (int c = 0; c < kCharacters; ++c) {
        if (kept[std::size_t(c)]) {
            fixedIndex[std::size_t(c)] = int(fixed.size());
            fixed.push_back({CanonicalCell(set, c), c});
        } else if (inRange(c)) {
            slots.push_back(c);
        }
    }

    // The other cells are merged, among themselves and onto the kept
    // characters, down to the free ones.
    std::vector<Cell> rest;
    std::vector<float> restCosts;
    std::vector<int> restEntry;
    for (int i = 0; i < n; ++i)
        if (exact[std::size_t(i)] < 0) {
            restEntry.push_back(i);
            rest.push_back(prepared.distinct[std::size_t(i)]);
            const auto from = prepared.costSum.begin() + std::ptrdiff_t(i) * kStride;
            restCosts.insert(restCosts.end(), from, from + kStride);
        }
    std::vector<Cell> fixedCells;
    for (const FixedCharacter& f : fixed) fixedCells.push_back(f.cell);
    std::vector<int> restShownBy;
    const std::vector<Cell> characters = Merge(rest, restCosts, int(slots.size()), fixedCells, restShownBy);
    std::vector<int> shownBy(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (exact[std::size_t(i)] >= 0) shownBy[std::size_t(i)] = int(characters.size()) + fixedIndex[std::size_t(exact[std::size_t(i)])];
    for (std::size_t r = 0; r < restEntry.size(); ++r) shownBy[std::size_t(restEntry[r])] = restShownBy[r];

    Project result = project;
    const Numbered numbered = NumberCharacters(prepared, characters, fixed, shownBy, slots, result.set);
    ScreenCells cells{};
    std::array<bool, kCharacters> shown{};
    for (int cell = 0; cell < kCells; ++cell) {
        cells[std::size_t(cell)] = Byte(numbered.characterOfCell[std::size_t(cell)]);
        shown[cells[std::size_t(cell)]] = true;
    }
    for (int c = 0; c < kCharacters; ++c)
        if (shown[std::size_t(c)] && kept[std::size_t(c)]) ++report.reusedCharacters;
    if (report.replaced) result.screens[std::size_t(screen - project.screens.begin())].cells = cells;
    else result.screens.push_back({screenName, cells, {}});
    report.addedCharacters = numbered.added;
    const int exactCells = int(std::count_if(exact.begin(), exact.end(), [](int c) { return c >= 0; }));
    report.mergedCells = report.distinctCells - exactCells - report.addedCharacters;
    report.meanError = numbered.errorSum / (double(prepared.placed.width) * prepared.placed.height);
    report.imported = true;
    project = std::move(result);
    return report;
}

}  // namespace tavik::picture
