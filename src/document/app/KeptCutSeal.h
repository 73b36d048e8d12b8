#pragma once
// A kept cut's record carries a check of its own, as the journal's entries
// do: the record's bytes go inside a binary property list
// {Record: <the record's bytes>, Check: <16 hex digits>}, the check a hash
// over those bytes. A record changed on the disk after it was written (a
// flipped byte, an edit, a record of another program) then fails its check
// and is never booked as it reads. Not protection against someone who means
// to forge a record: a way to tell damage from what was written.
//
// Records written before records carried a check are the record's property
// list itself, with its transaction at the top: they are read as they are.

#include <optional>
#include <string>
#include <string_view>

namespace ch {

// The record's bytes with their check around them.
std::string sealedKeptCut(std::string_view record);

// The record's bytes inside a sealed record that passes its check, or the
// bytes of a record written before checks; none, with the reason, for bytes
// that fail it or are neither.
std::optional<std::string> unsealedKeptCut(std::string_view bytes, std::string& why);

} // namespace ch
