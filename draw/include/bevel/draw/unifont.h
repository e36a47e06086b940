// GNU Unifont's glyphs for the UTF-8 text mode (draw/utf8.h): a glyph for every character of
// the Basic Multilingual Plane that Terminus Font lacks, CJK, Hangul and the rest, in the
// library Bevel::unifont (pkg-config bevel-unifont), kept apart from Bevel::bevel because of
// its licence: SIL Open Font License 1.1, or GNU GPL 2 or later with the GNU Font Embedding
// Exception (README, "Licences"). A program that links it and calls fontUseUnifont once
// draws those characters; without it they show as boxes. It adds 1.8 MB to the program.
//
//   Fallback    fontUseUnifont
#pragma once

namespace bevel {

void fontUseUnifont();  // Unifont's glyphs for what Terminus lacks, from now on

}  // namespace bevel
