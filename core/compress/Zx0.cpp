#include "compress/Zx0.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace tavik {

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
    [[gnu::always_inline]] void Release(int id) {
        if (id >= 0 && --nodes_[std::size_t(id)].refs == 0) Free(id);
    }
    const Node& operator[](int id) const { return nodes_[std::size_t(id)]; }

private:
    [[gnu::noinline]] void Free(int id) {
        do {
            free_.push_back(id);
            id = nodes_[std::size_t(id)].prev;
        } while (id >= 0 && --nodes_[std::size_t(id)].refs == 0);
    }

    std::vector<Node> nodes_;
    std::vector<int> free_;
};

// A block not yet made a node; the one who holds it refers to prev.
struct Block {
    int prev;
    int length;
    int offset;
    BlockKind kind;
};

constexpr int kPending = -2;

// A state at position start with its cost (adjusted per stack) and chain:
// node, or while node is kPending, a chain whose last block is still only
// block. Most states are never extended, so they never become nodes.
struct Entry {
    int start;
    int value;
    int node;
    Block block;
    bool hopeless = false;  // see EncodeZx0
};

void Drop(Arena& arena, const Entry& e) { arena.Release(e.node == kPending ? e.block.prev : e.node); }
void Keep(Arena& arena, const Entry& e) { arena.Retain(e.node == kPending ? e.block.prev : e.node); }

// The entry's chain as a node, made once.
int NodeOf(Arena& arena, Entry& e) {
    if (e.node == kPending) {
        e.node = arena.Make(e.block.prev, e.block.length, e.block.offset, e.block.kind);
        arena.Release(e.block.prev);
    }
    return e.node;
}

constexpr int kSpread = 2 * 14 + 1;  // gamma of up to 16384

// A stack of entries whose first entry is held in place: most stacks hold
// one, and the encoder passes over every offset's stacks at each position.
class EntryStack {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return std::size_t(size_); }
    Entry& operator[](std::size_t k) { return k == 0 ? first_ : rest_[k - 1]; }
    const Entry& operator[](std::size_t k) const { return k == 0 ? first_ : rest_[k - 1]; }
    const Entry& front() const { return first_; }
    const Entry& back() const { return (*this)[size() - 1]; }
    Entry& emplace_back() {
        return size_++ == 0 ? first_ : rest_.emplace_back();
    }
    void pop_back() {
        if (--size_ > 0) rest_.pop_back();
    }
    void clear() {
        rest_.clear();
        size_ = 0;
    }

private:
    Entry first_{};
    int size_ = 0;
    std::vector<Entry> rest_;
};

// Candidates for the start of one block that is still growing, each scored
// value + GammaBits(length) (plus what is the same for all of them), the
// length cost never falling as the block grows and never spanning more than
// kSpread bits. An entry that starts later and is no cheaper wins for ever, so
// the stack keeps values rising with the start; one kSpread or more above the
// first can never win. Ties keep the earlier entry.
//
// The winner of the last call is kept: until its own length cost grows, the
// others only grow too, so only the entries pushed since then can beat it.
template <typename Entries>
class Candidates {
public:

    // Whether an entry of that value would be kept.
    bool Wanted(int value) const { return entries_.empty() || value < entries_.front().value + kSpread; }
    // Takes over the reference to node, or with kPending to block.prev. The
    // entry is written in place: a copy of one built field by field would
    // wait for those stores to land.
    void Push(Arena& arena, int start, int value, int node, Block block = {}, bool hopeless = false) {
        while (!entries_.empty() && entries_.back().value >= value) {
            hopeful_ -= !entries_.back().hopeless;
            Drop(arena, entries_.back());
            entries_.pop_back();
        }
        const int size = int(entries_.size());
        if (winner_ >= size) winner_ = -1;
        unseen_ = std::min(unseen_, size);
        Entry& e = entries_.emplace_back();
        e.start = start;
        e.value = value;
        e.node = node;
        e.block = block;
        e.hopeless = hopeless;
        hopeful_ += !hopeless;
    }
    void Clear(Arena& arena) {
        for (std::size_t k = 0; k < entries_.size(); ++k) Drop(arena, entries_[k]);
        entries_.clear();
        winner_ = -1;
        unseen_ = 0;
        hopeful_ = 0;
    }
    bool Empty() const { return entries_.empty(); }
    // The earliest start; the stack is not empty.
    int First() const { return entries_.front().start; }
    // Whether some entry is not marked hopeless.
    bool Hopeful() const { return hopeful_ > 0; }
    // The best entry for a block ending at end, and its value + GammaBits of
    // its length; end never falls between calls.
    Entry* Best(int end, int& best) {
        best = kInfinite;
        if (entries_.empty()) return nullptr;
        int from = 0;
        if (winner_ >= 0) {
            const Entry& w = entries_[std::size_t(winner_)];
            const int c = w.value + GammaBits(end - w.start);
            if (c == winnerCost_) {
                best = c;
                from = unseen_;
            } else {
                winner_ = -1;
            }
        }
        for (int k = from; k < int(entries_.size()); ++k) {
            const Entry& e = entries_[std::size_t(k)];
            const int c = e.value + GammaBits(end - e.start);
            if (c < best) {
                best = c;
                winner_ = k;
            }
        }
        winnerCost_ = best;
        unseen_ = int(entries_.size());
        return &entries_[std::size_t(winner_)];
    }

private:
    Entries entries_;
    int winner_ = -1;     // of the last Best, while still in the stack
    int winnerCost_ = 0;  // its cost then
    int unseen_ = 0;      // entries from here on were pushed since
    int hopeful_ = 0;     // entries not marked hopeless
};

// The starts of new-offset copies: the best state of each position, kept while
// no later position is as cheap (the later one would win for ever). A copy
// from an offset may start anywhere from where its bytes began to match, so
// each offset reads the stack from its first entry at or after that point.
// For one end, Best(k) is the entry from k on of least value +
// GammaBits(length - 1), the earliest on ties, filled from the top down as
// offsets ask.
class FreshStarts {
public:
    void Push(Arena& arena, int start, int value, int node) {
        while (!entries_.empty() && entries_.back().value >= value) {
            arena.Release(entries_.back().node);
            entries_.pop_back();
        }
        arena.Retain(node);
        entries_.push_back({start, value, node});
        best_.resize(entries_.size());
    }
    int Top() const { return int(entries_.size()) - 1; }
    void StartEnd(int end) {
        end_ = end;
        filled_ = int(entries_.size());
    }
    struct Start {
        int start;
        int value;
        int node;
    };
    const Start& Best(int from, int& cost) {
        while (filled_ > from) {
            const int k = --filled_;
            const Start& e = entries_[std::size_t(k)];
            const int c = e.value + GammaBits(end_ - e.start - 1);
            if (k == Top() || c <= best_[std::size_t(k + 1)].cost)
                best_[std::size_t(k)] = {k, c};
            else
                best_[std::size_t(k)] = best_[std::size_t(k + 1)];
        }
        cost = best_[std::size_t(from)].cost;
        return entries_[std::size_t(best_[std::size_t(from)].entry)];
    }

private:
    struct Winner {
        int entry;
        int cost;
    };
    std::vector<Start> entries_;
    std::vector<Winner> best_;
    int end_ = 0;
    int filled_ = 0;
};

class BitWriter {
public:
    void Byte(std::uint8_t b) { out_.push_back(b); }
    void Bit(int bit) {
        if (mask_ == 0) {
            bitByte_ = out_.size();
            out_.push_back(0);
            mask_ = 0x80;
        }
        if (bit) out_[bitByte_] |= std::uint8_t(mask_);
        mask_ >>= 1;
    }
    // Digits of v below its leading 1 (inverted when asked), skipping the
    // first skip bits of the code.
    void Gamma(int v, bool inverted = false, int skip = 0) {
        int written = 0;
        auto put = [&](int bit) {
            if (written++ >= skip) Bit(bit);
        };
        for (int i = std::bit_width(unsigned(v)) - 2; i >= 0; --i) {
            put(0);
            const int digit = (v >> i) & 1;
            put(inverted ? 1 - digit : digit);
        }
        put(1);
    }
    std::vector<std::uint8_t> Take() { return std::move(out_); }

private:
    std::vector<std::uint8_t> out_;
    std::size_t bitByte_ = 0;
    int mask_ = 0;
};

std::vector<std::uint8_t> Write(std::span<const std::uint8_t> input, const std::vector<Node>& blocks) {
    BitWriter w;
    int pos = 0;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const Node& b = blocks[k];
        if (k > 0) w.Bit(b.kind == BlockKind::NewOffset ? 1 : 0);
        switch (b.kind) {
        case BlockKind::Literals:
            w.Gamma(b.length);
            for (int i = 0; i < b.length; ++i) w.Byte(input[std::size_t(pos + i)]);
            break;
        case BlockKind::LastOffset:
            w.Gamma(b.length);
            break;
        case BlockKind::NewOffset: {
            w.Gamma((b.offset - 1) / 128 + 1, true);
            // The first bit of gamma(L - 1) is 1 only for L - 1 == 1.
            const int first = b.length - 1 == 1 ? 1 : 0;
            w.Byte(std::uint8_t(((127 - (b.offset - 1) % 128) << 1) | first));
            w.Gamma(b.length - 1, false, 1);
            break;
        }
        }
        pos += b.length;
    }
    w.Bit(1);
    w.Gamma(256, true);
    return w.Take();
}

}  // namespace

// The states at position i are the chains that produce input[0, i), by the
// last offset and the kind of their last block. For each offset two stacks
// of candidates hold the starts of the block that could end here: literals
// after a copy with that offset, and a copy from that offset after literals
// with it; a new copy with an offset starts from the best state of a position
// since its bytes began to match, read from the fresh starts shared by all
// offsets. A repeat stack is emptied when the bytes stop matching at its
// offset; the best literal run over all offsets follows the best copy state
// of each position.
//
// Literals with an offset that cost more than the best state there plus a new
// offset's head less one bit can only gain by a one-byte copy from that
// offset: a longer one loses to a new copy from the best state. Such a state
// is kept aside for the next position only, instead of in the repeat stack,
// and not at all where a new two-byte copy from the position before costs
// less than that one-byte copy.
// Literals after a copy from o that all match at o too (as the copy's last
// byte does) lead only to copies from o that cost more than that copy made
// longer: the literals and the copy after them cost 8 bits a byte and two
// choosing bits besides their two length codes, while the longer copy's
// length code grows by at most those two codes and three bits. They are
// neither stacked nor set aside, and a literal stack whose starts all lie in
// the run of matching bytes is not read.
// A copy state that costs more than the best copy state there plus that head
// less one bit is hopeless: the literals after it cost at least as much more
// than the literals after the best copy state, so they never enter the repeat
// stack, and they are set aside only where the bytes begin to match again.
std::vector<std::uint8_t> EncodeZx0(std::span<const std::uint8_t> input) {
    const int n = int(input.size());
    if (n == 0 || input.size() > kZx0MaxInput) return {};
    Arena arena;
    const int offsets = std::min(n, kMaxOffset);
    // What each position reads of every offset; the stacks are apart, read
    // only where bytes match.
    struct Offset {
        int run = 0;        // bytes matching at this offset, up to here
        int freshFrom = 0;  // its first fresh start, while run >= 2
        bool literals = false;   // the literal stack is not empty
        bool repeating = false;  // the repeat stack is not empty
        bool aside = false;      // literals ending here are set aside
    };
    // Literals set aside: their cost, their length and the copy state they
    // follow (one reference held).
    struct Aside {
        int cost = 0;
        int length = 0;
        Entry after{};
    };
    std::vector<Offset> at(std::size_t(offsets) + 1);
    std::vector<Aside> asides(std::size_t(offsets) + 1);
    std::vector<Candidates<EntryStack>> literals(std::size_t(offsets) + 1);
    std::vector<Candidates<std::vector<Entry>>> repeats(std::size_t(offsets) + 1);
    FreshStarts fresh;
    Candidates<EntryStack> bestLiterals;
    // The start: no block yet, last offset 1, literals next without a
    // choosing bit (hence -1).
    literals[1].Push(arena, 0, -1, -1);
    at[1].literals = true;
    bestLiterals.Push(arena, 0, -1, -1);
    std::vector<int> best(std::size_t(n) + 1, kInfinite), bestNode(std::size_t(n) + 1, -1);
    best[0] = -1;

    for (int i = 1; i <= n; ++i) {
        // A copy of two or more bytes ending here starts at i - 2 or before.
        if (i >= 3) fresh.Push(arena, i - 2, best[std::size_t(i - 2)], bestNode[std::size_t(i - 2)]);
        fresh.StartEnd(i);
        // Literals after the best copy state of an earlier position (or the
        // start); the offset they keep does not matter for the best chain.
        int litCost;
        Entry* lit = bestLiterals.Best(i, litCost);
        litCost += 8 * i + 1;
        int bestCopy = kInfinite;
        Block bestBlock{-1, 0, 0, BlockKind::LastOffset};
        const int top = std::min(i, offsets);
        // The byte a copy ending here ends with, and the one a copy starting
        // here starts with (none at the end).
        const int last = input[std::size_t(i - 1)], next = i < n ? input[std::size_t(i)] : -1;
        // The work for an offset whose bytes match here or where a copy can start.
        auto visit = [&](int o, Offset& state, bool copyStarts) __attribute__((noinline)) {
            Aside& aside = asides[std::size_t(o)];
            Candidates<EntryStack>& literalsOf = literals[std::size_t(o)];
            const int head = NewOffsetBits(o);
            int copyCost = kInfinite;
            BlockKind copyKind = BlockKind::LastOffset;
            Entry* rep = nullptr;
            const FreshStarts::Start* nw = nullptr;
            bool fromAside = false;
            if (o < i && input[std::size_t(i - 1)] == input[std::size_t(i - 1 - o)]) {
                ++state.run;
                int repCost;
                if (state.repeating) {
                    rep = repeats[std::size_t(o)].Best(i, repCost);
                    copyCost = repCost + 1;
                }
                // The literals kept aside come last in the stack.
                if (state.aside && aside.cost + 2 < copyCost) {
                    copyCost = aside.cost + 2;
                    fromAside = true;
                }
                if (state.run >= 2) {
                    state.freshFrom = state.run == 2 ? fresh.Top() : std::min(state.freshFrom, fresh.Top());
                    int newCost;
                    const FreshStarts::Start& start = fresh.Best(state.freshFrom, newCost);
                    newCost += head;
                    if (newCost < copyCost) {
                        copyCost = newCost;
                        copyKind = BlockKind::NewOffset;
                        nw = &start;
                    }
                }
            }
            // The copy state as a block with as many references to its chain
            // as it is kept in places.
            const int v = copyCost - 8 * i;
            const bool better = copyCost < bestCopy;
            const bool hopeless = copyCost > std::min(bestCopy, copyCost) + head - 1;
            // A hopeless copy state in a stack without hopeful ones is read
            // by nothing before the next position; when the copy goes on
            // there, the copy state there costs at most 2 bits more, so its
            // push pops this one and leaves the stack as if this one had
            // never been pushed.
            const bool replaced = hopeless && !fromAside && !literalsOf.Hopeful() && input[std::size_t(i - o)] == next;
            const bool kept = copyCost < kInfinite && i < n && !replaced && literalsOf.Wanted(v);
            Block copy{-1, 0, o, copyKind};
            if (kept || better) {
                if (nw) {
                    copy.prev = nw->node;
                    copy.length = i - nw->start;
                    arena.Retain(copy.prev);
                } else if (fromAside) {
                    copy.prev = arena.Make(NodeOf(arena, aside.after), aside.length, o, BlockKind::Literals);
                    copy.length = 1;
                } else {
                    copy.prev = NodeOf(arena, *rep);
                    copy.length = i - rep->start;
                    arena.Retain(copy.prev);
                }
                if (kept && better) arena.Retain(copy.prev);
            }
            if (state.aside) {
                Drop(arena, aside.after);
                state.aside = false;
            }
            // Literals that all match at o only lose to the copy before them
            // made longer (see EncodeZx0).
            const int runStart = i - state.run;
            if (copyStarts && (state.run == 0 || literalsOf.Hopeful()) && literalsOf.First() < runStart) {
                int cost;
                Entry* after = literalsOf.Best(i, cost);
                cost += 8 * i + 1;
                if (after->start < runStart && (!state.repeating || repeats[std::size_t(o)].Wanted(cost))) {
                    const int bound = std::min({litCost, bestCopy, copyCost});
                    if (cost > bound + head - 1) {
                        // Set aside unless a new copy from i - 1 already beats it.
                        if (state.run == 0 || cost + 2 <= best[std::size_t(i - 1)] + head + 1) {
                            state.aside = true;
                            aside.cost = cost;
                            aside.length = i - after->start;
                            aside.after = *after;
                            Keep(arena, *after);
                        }
                    } else {
                        const int prev = NodeOf(arena, *after);
                        arena.Retain(prev);
                        repeats[std::size_t(o)].Push(arena, i, cost, kPending, {prev, i - after->start, o, BlockKind::Literals});
                        state.repeating = true;
                    }
                }
            }
            if (better) {
                arena.Release(bestBlock.prev);
                bestCopy = copyCost;
                bestBlock = copy;
            }
            if (kept) {
                literalsOf.Push(arena, i, v, kPending, copy, hopeless);
                state.literals = true;
            }
        };
        for (int o = 1; o <= top; ++o) {
            Offset& state = at[std::size_t(o)];
            // Literals ending here with last offset o are needed only when a
            // copy from o can start here.
            const bool copyStarts = input[std::size_t(i - o)] == next && state.literals;
            if (o < i && input[std::size_t(i - 1 - o)] != last) {
                // No copy from o ends here, and nothing was set aside for it.
                if (state.run > 0) {
                    if (state.repeating) repeats[std::size_t(o)].Clear(arena);
                    state.repeating = false;
                    state.run = 0;
                }
                if (!copyStarts) continue;
            }
            visit(o, state, copyStarts);
        }
        int bestCopyNode = -1;
        if (bestCopy < kInfinite) {
            bestCopyNode = arena.Make(bestBlock.prev, bestBlock.length, bestBlock.offset, bestBlock.kind);
            arena.Release(bestBlock.prev);
        }
        int litNode = -1;
        if (litCost < bestCopy) {
            const int after = NodeOf(arena, *lit);
            litNode = arena.Make(after, i - lit->start, after >= 0 ? arena[after].offset : 1, BlockKind::Literals);
        }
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
    std::vector<Node> blocks;
    for (int id = bestNode[std::size_t(n)]; id >= 0; id = arena[id].prev) blocks.push_back(arena[id]);
    std::reverse(blocks.begin(), blocks.end());
    return Write(input, blocks);
}

namespace {

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> s) : s_(s) {}
    bool Byte(int& b) {
        if (pos_ >= s_.size()) return false;
        b = s_[pos_++];
        return true;
    }
    bool Bit(int& bit) {
        if (mask_ == 0) {
            if (!Byte(bitByte_)) return false;
            mask_ = 0x80;
        }
        bit = (bitByte_ & mask_) ? 1 : 0;
        mask_ >>= 1;
        return true;
    }
    // Reads a gamma code into v; first, when given, is its first bit. Fails
    // past the stream or when v would exceed limit.
    bool Gamma(int& v, long limit, bool inverted = false, int first = -1) {
        v = 1;
        if (limit < 1) return false;
        for (;;) {
            int bit;
            if (first >= 0) {
                bit = first;
                first = -1;
            } else if (!Bit(bit)) {
                return false;
            }
            if (bit == 1) return true;
            int digit;
            if (!Bit(digit)) return false;
            v = v * 2 + (inverted ? 1 - digit : digit);
            if (v > limit) return false;
        }
    }
    bool AtEnd() const { return pos_ == s_.size(); }

private:
    std::span<const std::uint8_t> s_;
    std::size_t pos_ = 0;
    int bitByte_ = 0;
    int mask_ = 0;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeZx0(std::span<const std::uint8_t> stream, std::size_t outputLimit) {
    Reader r(stream);
    std::vector<std::uint8_t> out;
    const long room = long(std::min<std::size_t>(outputLimit, 1u << 28));
    std::size_t lastOffset = 1;
    bool literal = true;  // the stream opens with literals
    for (;;) {
        int bit = 0;
        if (literal) {
            int length;
            if (!r.Gamma(length, room - long(out.size()))) return std::nullopt;
            for (int i = 0; i < length; ++i) {
                int b;
                if (!r.Byte(b)) return std::nullopt;
                out.push_back(std::uint8_t(b));
            }
            if (!r.Bit(bit)) return std::nullopt;
            if (bit == 0) {
                if (!r.Gamma(length, room - long(out.size()))) return std::nullopt;
                if (lastOffset > out.size()) return std::nullopt;
                for (int i = 0; i < length; ++i) {
                    const std::uint8_t byte = out[out.size() - lastOffset];
                    out.push_back(byte);
                }
                if (!r.Bit(bit)) return std::nullopt;
                literal = bit == 0;
                if (literal) continue;
            }
        }
        // A new offset, or the end.
        int high;
        if (!r.Gamma(high, 256, true)) return std::nullopt;
        if (high == 256) {
            if (!r.AtEnd()) return std::nullopt;
            return out;
        }
        int low;
        if (!r.Byte(low)) return std::nullopt;
        const std::size_t offset = std::size_t(high) * 128 - std::size_t(low >> 1);
        int length;
        if (!r.Gamma(length, room - long(out.size()) - 1, false, low & 1)) return std::nullopt;
        ++length;
        if (offset > out.size()) return std::nullopt;
        lastOffset = offset;
        for (int i = 0; i < length; ++i) {
            const std::uint8_t byte = out[out.size() - offset];
            out.push_back(byte);
        }
        if (!r.Bit(bit)) return std::nullopt;
        literal = bit == 0;
    }
}

}  // namespace tavik
