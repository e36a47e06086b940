// The index of a long line's characters, held against a walk over the text after every edit:
// random edits anywhere, and edits at the very bytes where its blocks meet, with bytes that join
// the characters around them, split them, or stand alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <bevel/draw/utf8.h>
#include "line_index.h"

using namespace bevel;

namespace {

// Pieces the texts are made of: ASCII, two to four bytes, marks, and bytes that begin or continue
// sequences they do not finish.
const std::vector<std::string> PIECES = {
    "a",        "word ",        std::string(1, '\0'),
    "\xC3\xA9", "\xE6\x9D\xB1", "\xF0\x9F\x98\x80",
    "\xCC\x81", "\x80",         "\xBF\x80\x80",
    "\xE6",     "\xE6\x9D",     "\xF0\x9F",
    "\xC0\xAF", "\xED\xA0\x80", "\xFF",
};

std::string randomBytes(std::mt19937& random, size_t size) {
    std::string text;
    while (text.size() < size) text += PIECES[random() % PIECES.size()];
    return text;
}

class LineIndexTest : public ::testing::Test {
protected:
    void SetUp() override { textSetUtf8(1); }
    void TearDown() override {
        lineIndexesFree(cache);
        textSetUtf8(0);
    }

    // Every answer of the index against the walk, at every block's start and around it, and
    // at a spread of other places.
    void expectAgreesWithTheWalk(const TextLine& line, std::mt19937& random) {
        const std::string& text = line.text;
        LineIndex* index = lineIndexFor(&cache, &line);
        ASSERT_NE(index, nullptr);
        const int64_t characters = textCharacters(text);
        ASSERT_EQ(index->characters, characters);
        std::vector<size_t> bytes;
        size_t start = 0;
        for (const LineIndexBlock& block : index->blocks) {
            ASSERT_TRUE(start == 0 || (static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
                << "a block begins inside a character, at byte " << start;
            for (size_t d = 0; d < 4; ++d) {
                bytes.push_back(start + d);
                if (start >= d) bytes.push_back(start - d);
            }
            start += block.bytes;
        }
        ASSERT_EQ(start, text.size());
        for (int i = 0; i < 40; ++i) bytes.push_back(random() % (text.size() + 2));
        // where the walk finds each character, once
        std::vector<size_t> starts;
        for (size_t at = 0; at < text.size(); at += static_cast<size_t>(utf8At(text, at).length))
            starts.push_back(at);
        ASSERT_EQ(static_cast<int64_t>(starts.size()), characters);
        for (size_t byte : bytes) {
            // a place inside a character counts that character as before it
            const int64_t counted =
                std::lower_bound(starts.begin(), starts.end(), byte) - starts.begin();
            ASSERT_EQ(lineIndexCharactersBefore(index, text, byte), counted) << "byte " << byte;
        }
        for (int i = 0; i < 40; ++i) {
            const int64_t n = static_cast<int64_t>(random() % (characters + 3)) - 1;
            const size_t walked = n <= 0           ? 0
                                  : n < characters ? starts[static_cast<size_t>(n)]
                                                   : text.size();
            ASSERT_EQ(lineIndexByte(index, text, n), walked) << "character " << n;
        }
    }

    LineIndexes* cache = nullptr;
};

TEST_F(LineIndexTest, FollowsEditsAnywhereAndWhereBlocksMeet) {
    std::mt19937 random(7);
    TextLine line{randomBytes(random, 5 * LINE_INDEX_BLOCK), 1, -1, nullptr, nullptr};
    ASSERT_NE(lineIndexFor(&cache, &line), nullptr);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const LineIndex* index = lineIndexFor(&cache, &line);
        ASSERT_NE(index, nullptr);
        // where: a block's start and the few bytes around it, or anywhere
        size_t at = random() % (line.text.size() + 1);
        if (round % 2 == 0) {
            size_t start = 0;
            const size_t block = random() % index->blocks.size();
            for (size_t i = 0; i < block; ++i) start += index->blocks[i].bytes;
            at = std::min(line.text.size(), start + random() % 4);
            if (random() % 2 && at >= 3) at -= random() % 4;
        }
        // what: a few bytes, or now and then more than a block
        const size_t most = line.text.size() - at;
        size_t removed = std::min<size_t>(most, random() % 6);
        if (round % 17 == 0) removed = std::min(most, LINE_INDEX_BLOCK + random() % 100);
        const std::string inserted =
            round % 23 == 0 ? randomBytes(random, 2 * LINE_INDEX_BLOCK)
                            : randomBytes(random, random() % 3 == 0 ? 0 : random() % 5 + 1);
        line.text.replace(at, removed, inserted);
        if (line.text.size() < LINE_INDEX_MIN) line.text += randomBytes(random, LINE_INDEX_BLOCK);
        lineIndexEdited(cache, &line, at, removed, inserted.size());
        expectAgreesWithTheWalk(line, random);
    }
}

TEST_F(LineIndexTest, ATextChangedAroundItIsIndexedAgain) {
    std::mt19937 random(11);
    TextLine line{randomBytes(random, LINE_INDEX_MIN + 100), 1, -1, nullptr, nullptr};
    ASSERT_NE(lineIndexFor(&cache, &line), nullptr);
    line.text += "\xE6\x9D\xB1 and more";  // not told: the size moved
    expectAgreesWithTheWalk(line, random);
    line.text.insert(0, "\x80\x80");  // told the wrong edit: forgotten, indexed afresh
    lineIndexEdited(cache, &line, 0, 0, 5);
    expectAgreesWithTheWalk(line, random);
    TextLine shortLine{"short", 2, -1, nullptr, nullptr};
    EXPECT_EQ(lineIndexFor(&cache, &shortLine), nullptr);  // walked, not indexed
}

TEST_F(LineIndexTest, MoreLinesThanItKeepsAreEachRight) {
    std::mt19937 random(13);
    std::vector<TextLine> lines;
    for (int32_t i = 0; i < 2 * LINE_INDEX_CACHE; ++i)
        lines.push_back(
            {randomBytes(random, LINE_INDEX_MIN + 1000 * i), i + 1, -1, nullptr, nullptr});
    for (int pass = 0; pass < 2; ++pass)
        for (const TextLine& line : lines) expectAgreesWithTheWalk(line, random);
}

}  // namespace
