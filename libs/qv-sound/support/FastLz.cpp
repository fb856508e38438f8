/*
 * Packs bytes into literal runs and back-references, and expands them again. Packer walks the
 * input once, looks up earlier occurrences in a hash table and emits the tokens; Unpacker reads
 * the tokens and copies from the input or from its own output. Both must agree on the level, which
 * travels in the first control byte and decides how long lengths and far distances are coded.
 */
#include "sound/support/FastLz.h"

#include <algorithm>
#include <optional>

// A token starts with a control byte: a length code in its top three bits, and five more bits.
//   length code 0       a run of (five bits + 1) literals follows
//   length code 1 to 6  a match of (code + 2) bytes; the five bits and the next byte hold (distance - 1)
//   length code 7       the same, with bytes that extend the length in between
// The first token is always a run, so its length code is free to hold (level - 1).

namespace QV::SOUND::FASTLZ {
namespace {

enum class Level : std::uint8_t { One = 0, Two = 1 };

constexpr unsigned lengthCodeShift = 5;
constexpr std::size_t lowBitsMask = 31;
constexpr std::size_t extendedLengthCode = 7;
constexpr std::size_t lengthBias = 2;
constexpr std::size_t fullExtension = 255;

constexpr std::size_t maxLiteralRun = 32;
constexpr std::size_t minMatchLength = 3;
// 7 + 2 + 255 = 264, because level 1 has room for a single extension byte.
constexpr std::size_t maxLevelOneMatchLength = extendedLengthCode + lengthBias + fullExtension;

/// At level 2 this distance announces a further 16 bits, which only a longer match pays for.
constexpr std::size_t farDistance = 8192;
// 8192 + 65535 = 73727, the most that the further 16 bits can express.
constexpr std::size_t maxFarDistance = farDistance + 0xFFFF;
// A far match takes two bytes more than a near one, at least four in all, so only five bytes or
// more save anything.
constexpr std::size_t minFarMatchLength = 5;

constexpr std::size_t levelTwoThreshold = 65536;
constexpr std::size_t hashTableSize = 8192;

struct Match {
    std::size_t length = 0;
    std::size_t distance = 0;
};

// Greedy single-pass compressor for a non-empty input, used once: pack moves the result out. Ten
// bytes of value 61 (hexadecimal) become 00 61, C0 00, 00 61: one literal, a match of length 8 at
// distance 1, and one literal.
class Packer {
public:
    explicit Packer(std::span<const std::uint8_t> raw)
        : raw_(raw), level_(raw.size() < levelTwoThreshold ? Level::One : Level::Two) {
        // Room for an input without matches: its bytes plus one control byte for each run of 32.
        packed_.reserve(raw.size() + raw.size() / maxLiteralRun + 1);
    }

    std::vector<std::uint8_t> pack() && {
        // Start of the bytes that no token covers yet.
        std::size_t pending = 0;
        // Matches leave out the first and the last byte: the tokens must begin and end with literals.
        for (std::size_t position = 1; position + minMatchLength < raw_.size();) {
            const std::optional<Match> match = matchAt(position);
            if (!match) {
                ++position;
                continue;
            }
            putLiterals(pending, position);
            putMatch(*match);
            // The search resumes behind the match, so most positions inside a long match never
            // enter the table.
            pending = position += match->length;
            rememberMatchEnd(position);
        }
        putLiterals(pending, raw_.size());
        // The first run starts at byte 0 and its control byte is at most 31, which leaves the top
        // three bits clear for the level.
        packed_.front() |= static_cast<std::uint8_t>(level_) << lengthCodeShift;
        return std::move(packed_);
    }

private:
    std::size_t wordAt(std::size_t position) const { return raw_[position] | std::size_t{raw_[position + 1]} << 8; }

    /// Enters the three bytes at the position, and returns where their hash was last seen.
    std::size_t remember(std::size_t position) {
        const std::size_t word = wordAt(position);
        // The hash covers three bytes, so the position needs two more behind it. Different bytes
        // may share a slot; matchAt compares the real bytes, so a collision costs only a missed
        // match.
        std::uint32_t& slot = lastSeen_[(word ^ wordAt(position + 1) ^ (word >> 3)) % hashTableSize];
        const std::size_t previous = slot;
        // Positions are kept in 32 bits, which is why the input must stay below 4 GiB.
        slot = static_cast<std::uint32_t>(position);
        return previous;
    }

    void rememberMatchEnd(std::size_t end) {
        // Hashing end - 1 reads up to end + 1, which must still lie inside the input.
        if (end + 1 >= raw_.size()) return;
        remember(end - 2);
        remember(end - 1);
    }

    std::optional<Match> matchAt(std::size_t position) {
        // Unused slots hold 0, so position 0 counts as seen without being entered. As the search
        // starts at 1 and enters positions in rising order, the distance is at least 1.
        const std::size_t candidate = remember(position);
        const std::size_t distance = position - candidate;
        const bool far = distance >= farDistance;
        // putMatch adds two bytes to far distances, and takeMatch reads them at level 2 only, so
        // level 1 must refuse such matches.
        if (far && (level_ == Level::One || distance > maxFarDistance)) return std::nullopt;

        // Keeps the last byte out of the match, so that a literal remains for the end.
        std::size_t limit = raw_.size() - 1 - position;
        if (level_ == Level::One) limit = std::min(limit, maxLevelOneMatchLength);
        std::size_t length = 0;
        // The candidate may run past the current position: in a row of equal bytes, distance 1
        // matches on and on.
        while (length < limit && raw_[candidate + length] == raw_[position + length])
            ++length;
        if (length < (far ? minFarMatchLength : minMatchLength)) return std::nullopt;
        return Match{length, distance};
    }

    void put(std::size_t value) { packed_.push_back(static_cast<std::uint8_t>(value)); }

    void putLiterals(std::size_t begin, std::size_t end) {
        // Emits nothing for an empty range, as between two adjacent matches. 70 literals become
        // runs of 32, 32 and 6.
        for (; begin < end; begin += maxLiteralRun) {
            const auto run = raw_.subspan(begin, std::min(maxLiteralRun, end - begin));
            put(run.size() - 1);
            packed_.insert(packed_.end(), run.begin(), run.end());
        }
    }

    void putMatch(Match match) {
        const std::size_t lengthCode = std::min(match.length - lengthBias, extendedLengthCode);
        // The 13 bits hold 0 to 8191. Distance 8192 and above all give 8191, which marks the
        // longer form at level 2.
        const std::size_t offset = std::min(match.distance, farDistance) - 1;
        put(lengthCode << lengthCodeShift | offset >> 8);
        if (lengthCode == extendedLengthCode) {
            std::size_t extension = match.length - lengthBias - lengthCode;
            // At level 2 a byte of 255 means that another follows: length 300 leaves 291, written
            // as 255 and 36, and length 264 leaves 255, written as 255 and 0.
            for (; level_ == Level::Two && extension >= fullExtension; extension -= fullExtension)
                put(fullExtension);
            put(extension);
        }
        put(offset);
        if (match.distance >= farDistance) {
            // Distance 10000 leaves 1808, written as 7 and 16, high byte first.
            put((match.distance - farDistance) >> 8);
            put(match.distance - farDistance);
        }
    }

    std::span<const std::uint8_t> raw_;
    Level level_;
    std::vector<std::uint32_t> lastSeen_ = std::vector<std::uint32_t>(hashTableSize);
    std::vector<std::uint8_t> packed_;
};

// Expands tokens into a fixed destination and checks each copy against both spans before making
// it. Throughout, produced_ never exceeds the output size, so the subtractions cannot wrap.
class Unpacker {
public:
    Unpacker(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination)
        : input_(packed), output_(destination) {}

    std::size_t unpack() && {
        const std::size_t first = take();
        const auto level = static_cast<Level>(first >> lengthCodeShift);
        // The first control byte is masked because its top bits hold the level, not a length code.
        // Empty input fails here too, since the run needs at least one byte.
        if ((level != Level::One && level != Level::Two) || !copyLiterals(first & lowBitsMask)) return 0;

        while (!input_.empty()) {
            const std::size_t control = take();
            const bool copied = control <= lowBitsMask ? copyLiterals(control) : copyMatch(takeMatch(control, level));
            // The destination may already hold part of the output when 0 is returned.
            if (!copied) return 0;
        }
        return produced_;
    }

private:
    std::size_t take() {
        if (input_.empty()) {
            // The 0 returned here could pass for data, so the flag makes copyMatch reject the
            // token. It also ends the extension loop in takeMatch, which goes on only after 255.
            truncated_ = true;
            return 0;
        }
        const std::size_t value = input_.front();
        input_ = input_.subspan(1);
        return value;
    }

    Match takeMatch(std::size_t control, Level level) {
        const std::size_t lengthCode = control >> lengthCodeShift;
        Match match{.length = lengthCode + lengthBias};
        for (bool extended = lengthCode == extendedLengthCode; extended;) {
            const std::size_t extension = take();
            match.length += extension;
            // Level 1 reads exactly one extension byte, even if it is 255.
            extended = level == Level::Two && extension == fullExtension;
        }
        match.distance = ((control & lowBitsMask) << 8) + take() + 1;
        if (level == Level::Two && match.distance == farDistance) {
            match.distance += take() << 8;
            match.distance += take();
        }
        return match;
    }

    bool copyLiterals(std::size_t control) {
        const std::size_t count = control + 1;
        if (count > input_.size() || count > output_.size() - produced_) return false;
        std::ranges::copy(input_.first(count), output_.subspan(produced_).begin());
        input_ = input_.subspan(count);
        produced_ += count;
        return true;
    }

    bool copyMatch(Match match) {
        // A match may reach back only to bytes already produced. The distance is at least 1,
        // because takeMatch adds 1.
        if (truncated_ || match.distance > produced_ || match.length > output_.size() - produced_) return false;
        // Byte by byte, because a match may overlap what it produces.
        for (std::uint8_t& target : output_.subspan(produced_, match.length))
            target = *(&target - match.distance);
        produced_ += match.length;
        return true;
    }

    std::span<const std::uint8_t> input_;
    std::span<std::uint8_t> output_;
    std::size_t produced_ = 0;
    bool truncated_ = false;
};

} // namespace

std::vector<std::uint8_t> compress(std::span<const std::uint8_t> raw) {
    // Packer needs at least one byte, as it writes the level into the first token.
    return raw.empty() ? std::vector<std::uint8_t>() : Packer(raw).pack();
}

std::size_t decompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination) {
    return Unpacker(packed, destination).unpack();
}

std::uint64_t maxExpandedSize(std::size_t packedSize) {
    // An extension byte adds at most 255 bytes of output and no other packed byte is worth more.
    // The product is taken in 64 bits so that it does not wrap where size_t is narrower.
    return std::uint64_t{packedSize} * fullExtension;
}

} // namespace QV::SOUND::FASTLZ
