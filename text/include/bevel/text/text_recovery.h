// Keeping unsaved text safe: a recovery file for a text being edited, written when the program
// says (a moment after edits stop) and, through a hook safe in a signal handler, when the
// program is asked to end by a signal, so that the next run on the same file can offer the
// text back.
//
// The recovery file of a file lives in <state>/bevel/recovery/, where <state> is
// $XDG_STATE_HOME, or ~/.local/state when that is not set: the place for what a program keeps
// between its runs. Not beside the file, because the file's folder may not be writable (a
// file one may write in a folder one may not change), the file's neighbours (version control,
// backups, a shared folder) should not meet a stranger, and unsaved text is private: the
// folders are made readable by their owner only, and so is every recovery file. Its name is
// the file's absolute path (folders resolved) written out with %XX for every byte but letters,
// digits, ".", "_" and "-", then ".recovery"; a path too long for a name is cut and a hash of
// it added. Two runs on the same file share it.
//
// A recovery file is a header line, "bevel recovery 1 <lineEnd> <finalLineEnd> <encoding>
// <path>\n" (the numbers of TextFileFormat, the path written out as in the name), then the
// text exactly as textFileSave writes it in that format, but a UTF-8 text whose file is
// Windows-1252 as it is: it may hold characters that file cannot. Every write is atomic: a new file
// beside it, flushed, renamed over it, so a recovery file is always a whole one.
//
// How a program uses it (notepad does):
//
//   TextRecovery* recovery = textRecoveryCreate(fileName);
//   if (textRecoveryFound(recovery, &when)) ask, then textRecoveryLoad or textRecoveryRemove;
//   textRecoveryCatchSignals(recovery);
//   each edit:          textRecoveryChanged; for a small text also textRecoveryPrepare
//   a moment after:     textRecoveryKeep
//   saved or discarded: textRecoveryRemove
//   each turn:          if (int s = textRecoveryPendingSignal()) { textRecoveryKeep, then
//                       textRecoveryEndBySignal(s) }
//
// The signals: SIGTERM, SIGINT and SIGHUP, once caught, run a handler that does only what is
// safe in one (system calls on memory made beforehand, no allocation). It writes the copy
// textRecoveryPrepare made, if that is newer than the file, and then ends the program as the
// signal would have, if that copy (or the recovery file, or the saved file) holds the text as
// it is. If the text changed after the last copy, it only notes the signal, wakes a waiting
// poll (screenWake) and returns, for the program's loop to keep the text as it is and end
// (textRecoveryPendingSignal); a second such signal ends the program at once. A crash, or
// SIGKILL, keeps what the recovery file held by then: the text as it was when the program last
// kept it.
//
//   Records     TextRecovery, TEXT_RECOVERY_PREFIX
//   Make        textRecoveryCreate, textRecoveryFree, textRecoveryPath
//   An earlier run  textRecoveryFound, textRecoveryLoad, textRecoveryRemove
//   Keeping     textRecoveryChanged, textRecoveryPrepare, textRecoveryKeep, textRecoveryIsCurrent
//   In steps    TextRecoveryKeeping, textRecoveryKeepStart, textRecoveryKeepStep,
//               textRecoveryKeepCancel
//   Signals     textRecoveryCatchSignals, textRecoveryPendingSignal, textRecoveryEndBySignal
#pragma once

#include <cstdint>
#include <string>

#include <bevel/text/text_buffer.h>
#include <bevel/text/text_file.h>

namespace bevel {

struct TextRecovery;  // the recovery of one file; internal

constexpr const char* TEXT_RECOVERY_PREFIX = "bevel recovery 1 ";  // how a recovery file begins

// --- Make -----------------------------------------------------------------------------------

// The recovery of the file (which need not exist yet), its folders made; null, with the
// reason, when they cannot be made or memory runs out.
TextRecovery* textRecoveryCreate(const std::string& fileName, std::string* reason = nullptr);
// Frees it, its signals let go first when it caught them; the recovery file stays. Null is fine.
void textRecoveryFree(TextRecovery* recovery);
const std::string& textRecoveryPath(const TextRecovery* recovery);  // its recovery file

// --- An earlier run -------------------------------------------------------------------------

// Whether a recovery file is there (an earlier run's, or this one's), and when it was written,
// in seconds since 1970.
bool textRecoveryFound(const TextRecovery* recovery, int64_t* writtenAt = nullptr);
// Reads the recovery file into the buffer with the format it was kept in (exists 1), as
// textFileLoad reads a file; false, buffer and format as they were, with the reason when it
// cannot be read or is no recovery file ("Not a recovery file").
bool textRecoveryLoad(const TextRecovery* recovery, TextBuffer* buffer, TextFileFormat* format,
                      std::string* reason = nullptr);
// The text is saved or thrown away: the recovery file and any copy go, and there is nothing
// to keep until the next change.
void textRecoveryRemove(TextRecovery* recovery);

// --- Keeping --------------------------------------------------------------------------------

// The text changed: what was kept no longer holds it.
void textRecoveryChanged(TextRecovery* recovery);
// Copies the text as it is, in the format, into memory for the signal hook (no file is
// written); false when memory runs out. Costs a copy of the text: for a small text at each
// change, a large one waits for textRecoveryKeep.
bool textRecoveryPrepare(TextRecovery* recovery, const TextBuffer* buffer,
                         const TextFileFormat& format);
// Writes the text as it is into the recovery file, atomically, straight from the buffer (no
// copy); drops the copy of textRecoveryPrepare, which the file now holds. The signals wait
// meanwhile. False with the reason when it cannot be written, the file then as it was.
bool textRecoveryKeep(TextRecovery* recovery, const TextBuffer* buffer,
                      const TextFileFormat& format, std::string* reason = nullptr);
// Whether what was kept (a copy, the recovery file, or the saved file after Remove) holds the
// text as it is.
bool textRecoveryIsCurrent(const TextRecovery* recovery);

// --- In steps -------------------------------------------------------------------------------

struct TextRecoveryKeeping;  // a keep under way; internal

// Keeps a large text as textRecoveryKeep does, in steps between which the program goes on
// answering its window. The text must not change while it is under way: a program that changes
// it cancels the keep first (the keep holds on to the buffer's lines) and starts another later.
// Null, with the reason, when it cannot be started.
TextRecoveryKeeping* textRecoveryKeepStart(TextRecovery* recovery, const TextBuffer* buffer,
                                           const TextFileFormat& format,
                                           std::string* reason = nullptr);
// Writes about `bytes` more: 1 while there is more, 0 once the recovery file holds the text (the
// keep is over and freed, as after textRecoveryKeep), -1 when it failed (over and freed, the
// recovery file as it was, the reason given).
int32_t textRecoveryKeepStep(TextRecoveryKeeping* keeping, int64_t bytes,
                             std::string* reason = nullptr);
void textRecoveryKeepCancel(TextRecoveryKeeping* keeping);  // ends it, nothing kept; null is fine

// --- Signals --------------------------------------------------------------------------------

// Catches SIGTERM, SIGINT and SIGHUP for this recovery from now on, as told at the top (one
// recovery at a time: a second call moves them); false when they cannot be caught.
bool textRecoveryCatchSignals(TextRecovery* recovery);
// The signal that asked the program to end and is waiting for its loop, 0 for none.
int32_t textRecoveryPendingSignal();
// Ends the program as the signal would have had nothing caught it (its exit status shows the
// signal); for the loop, after it kept the text.
[[noreturn]] void textRecoveryEndBySignal(int32_t signal);

}  // namespace bevel
