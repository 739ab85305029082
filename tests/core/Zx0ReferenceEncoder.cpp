// The ZX0 encoder as it was before its candidates were shared between
// offsets and its winners kept between positions: one full scan of every
// stack at every position and offset, a node for every state. The tests hold
// the encoder to its blocks.
#include "Zx0ReferenceEncoder.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace tavik::zx0test {

namespace {

constexpr int kMaxOffset = 32640;
constexpr int kInfinite = std::numeric_limits<int>::max() / 2;

int GammaBits(int v) { return 2 * (std::bit_width(unsigned(v)) - 1) + 1; }

int NewOffsetBits(int offset) { return 1 + GammaBits((offset - 1) / 128 + 1) + 7; }

enum class BlockKind : std::uint8_t { Literals, LastOffset, NewOffset };

// One block of a chain; prev is the block before it (-1: the start).
struct Node {
    int prev;
    int refs;
    int length;
    int offset;
    BlockKind kind;
};

// Chains share their heads; a node lives while a stack entry, a kept best
// state or a later node refers to it.
class Arena {
public:
    int Make(int prev, int length, int offset, BlockKind kind) {
        int id;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
        } else {
            id = int(nodes_.size());
            nodes_.push_back({});
        }
        nodes_[std::size_t(id)] = {prev, 1, length, offset, kind};
        if (prev >= 0) ++nodes_[std::size_t(prev)].refs;
        return id;
    }
    void Retain(int id) {
        if (id >= 0) ++nodes_[std::size_t(id)].refs;
    }
    void Release(int id) {
        while (id >= 0 && --nodes_[std::size_t(id)].refs == 0) {
            free_.push_back(id);
            id = nodes_[std::size_t(id)].prev;
        }
    }
    const Node& operator[](int id) const { return nodes_[std::size_t(id)]; }

private:
    std::vector<Node> nodes_;
    std::vector<int> free_;
};

// A state at position start with its cost (adjusted per stack) and chain.
struct Entry {
    int start;
    int value;
    int node;
};

// Candidates for the start of one block that is still growing, each scored
// value + length cost, the length cost never falling as the block grows and
// never spanning more than kSpread bits. An entry that starts later and is no
// cheaper wins for ever, so the stack keeps values rising with the start; one
// kSpread or more above the first can never win. Ties keep the earlier entry.
class Candidates {
public:
    static constexpr int kSpread = 2 * 14 + 1;  // gamma of up to 16384

    // Whether an entry of that value would be kept.
    bool Wanted(int value) const { return entries_.empty() || value < entries_.front().value + kSpread; }
    // Takes over one reference to node.
    void Push(Arena& arena, int start, int value, int node) {
        while (!entries_.empty() && entries_.back().value >= value) {
            arena.Release(entries_.back().node);
            entries_.pop_back();
        }
        entries_.push_back({start, value, node});
    }
    void Clear(Arena& arena) {
        for (const Entry& e : entries_) arena.Release(e.node);
        entries_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    // The best entry for a block ending at end: cost(value, end - start).
    template <typename Cost>
    const Entry* Best(int end, Cost cost, int& best) const {
        const Entry* found = nullptr;
        best = kInfinite;
        for (const Entry& e : entries_) {
            const int c = cost(e.value, end - e.start);
            if (c < best) {
                best = c;
                found = &e;
            }
        }
        return found;
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace

// The states at position i are the chains that produce input[0, i), by the
// last offset and the kind of their last block. For each offset three stacks
// of candidates hold the starts of the block that could end here: literals
// after a copy with that offset, a copy from that offset after literals with
// it, and a new copy with that offset after the best chain. A copy stack is
// emptied when the bytes stop matching at its offset; the best literal run
// over all offsets follows the best copy state of each position.
std::vector<ReferenceBlock> ReferenceEncodeZx0(std::span<const std::uint8_t> input) {
    const int n = int(input.size());
    if (n == 0 || input.size() > 16384) return {};
    Arena arena;
    const int offsets = std::min(n, kMaxOffset);
    std::vector<Candidates> literals(std::size_t(offsets) + 1), repeats(std::size_t(offsets) + 1),
        fresh(std::size_t(offsets) + 1);
    std::vector<int> run(std::size_t(offsets) + 1, 0);
    Candidates bestLiterals;
    // The start: no block yet, last offset 1, literals next without a
    // choosing bit (hence -1).
    literals[1].Push(arena, 0, -1, -1);
    bestLiterals.Push(arena, 0, -1, -1);
    std::vector<int> best(std::size_t(n) + 1, kInfinite), bestNode(std::size_t(n) + 1, -1);
    best[0] = -1;

    auto literalCost = [](int i) {
        return [i](int value, int length) { return value + 8 * i + 1 + GammaBits(length); };
    };
    for (int i = 1; i <= n; ++i) {
        int bestCopy = kInfinite;
        int bestCopyNode = -1;
        const int top = std::min(i, offsets);
        for (int o = 1; o <= top; ++o) {
            int copyCost = kInfinite;
            int copyNode = -1;
            if (o < i) {
                if (input[std::size_t(i - 1)] != input[std::size_t(i - 1 - o)]) {
                    if (run[std::size_t(o)] > 0) {
                        repeats[std::size_t(o)].Clear(arena);
                        fresh[std::size_t(o)].Clear(arena);
                        run[std::size_t(o)] = 0;
                    }
                } else {
                    if (++run[std::size_t(o)] >= 2 && best[std::size_t(i - 2)] < kInfinite) {
                        const int v = best[std::size_t(i - 2)];
                        if (fresh[std::size_t(o)].Wanted(v)) {
                            arena.Retain(bestNode[std::size_t(i - 2)]);
                            fresh[std::size_t(o)].Push(arena, i - 2, v, bestNode[std::size_t(i - 2)]);
                        }
                    }
                    int repCost;
                    const Entry* rep = repeats[std::size_t(o)].Best(i, [](int value, int length) { return value + 1 + GammaBits(length); }, repCost);
                    const int head = NewOffsetBits(o);
                    int newCost;
                    const Entry* nw = fresh[std::size_t(o)].Best(i, [head](int value, int length) { return value + head + GammaBits(length - 1); }, newCost);
                    if (rep && repCost <= newCost) {
                        copyCost = repCost;
                        copyNode = arena.Make(rep->node, i - rep->start, o, BlockKind::LastOffset);
                    } else if (nw) {
                        copyCost = newCost;
                        copyNode = arena.Make(nw->node, i - nw->start, o, BlockKind::NewOffset);
                    }
                }
            }
            // Literals ending here with last offset o, needed only when a copy
            // from o can start here.
            if (i < n && input[std::size_t(i)] == input[std::size_t(i - o)] && !literals[std::size_t(o)].Empty()) {
                int litCost;
                const Entry* lit = literals[std::size_t(o)].Best(i, literalCost(i), litCost);
                if (repeats[std::size_t(o)].Wanted(litCost)) {
                    const int node = arena.Make(lit->node, i - lit->start, o, BlockKind::Literals);
                    repeats[std::size_t(o)].Push(arena, i, litCost, node);
                }
            }
            if (copyNode >= 0) {
                if (copyCost < bestCopy) {
                    arena.Release(bestCopyNode);
                    bestCopy = copyCost;
                    bestCopyNode = copyNode;
                    arena.Retain(copyNode);
                }
                const int v = copyCost - 8 * i;
                if (i < n && literals[std::size_t(o)].Wanted(v)) {
                    literals[std::size_t(o)].Push(arena, i, v, copyNode);
                } else {
                    arena.Release(copyNode);
                }
            }
        }
        // Literals after the best copy state of an earlier position (or the
        // start); the offset they keep does not matter for the best chain.
        int litCost;
        const Entry* lit = bestLiterals.Best(i, literalCost(i), litCost);
        int litNode = -1;
        if (litCost < bestCopy) litNode = arena.Make(lit->node, i - lit->start, lit->node >= 0 ? arena[lit->node].offset : 1, BlockKind::Literals);
        if (bestCopyNode >= 0 && i < n && bestLiterals.Wanted(bestCopy - 8 * i)) {
            arena.Retain(bestCopyNode);
            bestLiterals.Push(arena, i, bestCopy - 8 * i, bestCopyNode);
        }
        if (litNode >= 0) {
            best[std::size_t(i)] = litCost;
            bestNode[std::size_t(i)] = litNode;
            arena.Release(bestCopyNode);
        } else {
            best[std::size_t(i)] = bestCopy;
            bestNode[std::size_t(i)] = bestCopyNode;
        }
        if (i >= 2) {
            arena.Release(bestNode[std::size_t(i - 2)]);
            bestNode[std::size_t(i - 2)] = -1;
        }
    }
    std::vector<ReferenceBlock> blocks;
    for (int id = bestNode[std::size_t(n)]; id >= 0; id = arena[id].prev) {
        const Node& b = arena[id];
        blocks.push_back({b.kind == BlockKind::Literals ? 'L' : b.kind == BlockKind::LastOffset ? 'R' : 'N', b.length, b.kind == BlockKind::NewOffset ? b.offset : 0});
    }
    std::reverse(blocks.begin(), blocks.end());
    return blocks;
}

}  // namespace tavik::zx0test
