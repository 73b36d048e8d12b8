/*
 * Stores each kept cut as a sealed property-list record in a per-user folder, one file per saved
 * state, named from its stamp. keep first makes and flushes the folder chain, then writes the
 * record atomically. forState and readAsState read records back through the seal, and unreadable
 * ones are set aside under .unreadable. release and markToldLost leave an empty .gone marker, so
 * accountedFor can tell a cut let go or told lost from one never kept. The stored books path ties
 * records to their books, so other states of the same books can be listed or released together.
 */
#include "document/app/KeptCuts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bridge/CTrnSItem.h"
#include "document/app/ApplicationSupportFolder.h"
#include "document/app/KeptCutSeal.h"
#include "document/commands/JournalStamp.h"
#include "platform/core/atomic_file.h"
#include "platform/core/plist.h"
#include "platform/core/whole_file.h"

namespace ch {

namespace {

constexpr std::string_view kSuffix = ".cut";
// A record that could not be read is moved out of the way under this suffix.
constexpr std::string_view kUnreadableSuffix = ".unreadable";
// A record let go, or told lost, leaves an empty file of this suffix.
constexpr std::string_view kGoneSuffix = ".gone";
// A record is a transaction and its links: far below this.
constexpr std::size_t kLargestRecord = std::size_t(64) << 20;

namespace key {
constexpr std::string_view kStamp = "Stamp";
constexpr std::string_view kBooks = "Books";
constexpr std::string_view kKept = "Kept";
constexpr std::string_view kTransaction = "Transaction";
constexpr std::string_view kLinks = "Links";
constexpr std::string_view kRecurring = "Recurring";
} // namespace key

// No property list holds an absent value; an absent entry reads as a
// missing one.
Value withoutAbsent(const Value& value)
{
    // Recurses through dictionaries and arrays, so an absent value nested at any depth is dropped;
    // the containers themselves stay, even if left empty.
    if (const Dictionary* entries = value.asDictionary()) {
        Dictionary kept;
        for (std::size_t i = 0; i < entries->size(); ++i)
            if (entries->valueAt(i).type() != Value::Type::Absent)
                kept.set(entries->keyAt(i), withoutAbsent(entries->valueAt(i)));
        return Value(std::move(kept));
    }
    if (const Array* items = value.asArray()) {
        Array kept;
        for (const Value& item : *items)
            if (item.type() != Value::Type::Absent) kept.push_back(withoutAbsent(item));
        return Value(std::move(kept));
    }
    return value;
}

std::string text(const Dictionary& record, std::string_view name)
{
    const std::string* found = record[name].asString();
    // A missing or non-string entry reads as an empty string, which readRecord takes as no stamp.
    return found ? *found : std::string();
}

// The record's cut; none when it is not one.
std::optional<KeptCut> readRecord(const std::filesystem::path& path, std::string& why)
{
    FileContents contents = readWholeFile(path.string(), kLargestRecord);
    if (!contents.ok()) {
        why = contents.error;
        return std::nullopt;
    }
    // The seal is checked first; a failed check, or bytes that are neither form, sets why and
    // stops here.
    const std::optional<std::string> recordBytes = unsealedKeptCut(
        std::string_view(reinterpret_cast<const char*>(contents.bytes.data()), contents.bytes.size()), why);
    if (!recordBytes) return std::nullopt;
    ParseResult parsed = readPlist(*recordBytes);
    const Dictionary* record = parsed.ok() ? parsed.value.asDictionary() : nullptr;
    const Dictionary* transaction = record ? (*record)[key::kTransaction].asDictionary() : nullptr;
    // A record needs a dictionary, a Transaction dictionary and a non-empty Stamp. why gets the
    // parser's error only when parsing itself failed.
    if (!record || !transaction || text(*record, key::kStamp).empty()) {
        why = parsed.ok() ? "not a kept cut" : parsed.error;
        return std::nullopt;
    }
    KeptCut kept;
    kept.stamp = text(*record, key::kStamp);
    kept.booksPath = text(*record, key::kBooks);
    kept.keptAt = text(*record, key::kKept);
    kept.cut.transaction = *transaction;
    // Links are optional: without a dictionary there, the cut keeps its default links.
    if (const Dictionary* links = (*record)[key::kLinks].asDictionary()) kept.cut.links = *links;
    kept.cut.recurring = (*record)[key::kRecurring].toBool();
    return kept;
}

// Whether the folder's entries reached the disk.
bool flushFolder(const std::filesystem::path& folder, const SyncFile& sync)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // A sync hook given by the caller takes the place of fsync.
    const bool flushed = (sync ? sync(fd) : ::fsync(fd)) == 0;
    // errno is saved across close, so the caller's strerror reports the sync failure, not close's.
    const int error = errno;
    ::close(fd);
    errno = error;
    return flushed;
}

// Makes the folder and the missing ones above it, each flushed into the
// folder that holds it: a new folder is an entry of its parent, and until
// that reaches the disk a power cut loses it with what was written into it.
// The reason when it could not be made.
std::optional<std::string> makeFolderKept(const std::filesystem::path& folder, const SyncFile& sync)
{
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    // Walks up from the folder, collecting each level that does not exist. symlink_status makes a
    // dangling link count as existing, so nothing is made over it. The root check stops the loop
    // at the top.
    for (std::filesystem::path at = folder; !std::filesystem::exists(std::filesystem::symlink_status(at, error));
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    // Made from the top down, each parent flushed after its child is made: for a/b/c with only a
    // present, mkdir a/b, flush a, mkdir a/b/c, flush a/b.
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        // EEXIST is not a failure, so a folder that appeared meanwhile is accepted.
        if (::mkdir(made->c_str(), 0777) != 0 && errno != EEXIST) return std::string(std::strerror(errno));
        if (!flushFolder(made->parent_path(), sync)) return std::string(std::strerror(errno));
    }
    // An existing path that is not a folder, such as a plain file, fails here with the error or
    // "not a folder".
    if (!std::filesystem::is_directory(folder, error)) return error ? error.message() : std::string("not a folder");
    return std::nullopt;
}

// An empty file at the path, readable by its owner only.
void leaveMark(const std::filesystem::path& path)
{
    // Opened without truncation: an existing marker is left as it is, and a failure to open is
    // ignored.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

// The record's fields of the cut, as keep writes them.
Dictionary cutFields(const WaitingCut& cut)
{
    Dictionary fields;
    fields.set(std::string(key::kTransaction), withoutAbsent(Value(cut.transaction)));
    fields.set(std::string(key::kLinks), withoutAbsent(Value(cut.links)));
    fields.set(std::string(key::kRecurring), Value(cut.recurring));
    return fields;
}

} // namespace

std::string fingerprintOf(const WaitingCut& cut)
{
    // Hashes the binary property list of the cut's fields, so cuts with equal transaction, links
    // and recurring flag share a fingerprint. A failed write gives an empty string.
    const PlistOutput bytes = writePlist(Value(cutFields(cut)), PlistFormat::Binary);
    if (!bytes.ok()) return {};
    char text[24];
    std::snprintf(text, sizeof text, "%016llx",
                  static_cast<unsigned long long>(journalHashOf(std::span(
                      reinterpret_cast<const std::uint8_t*>(bytes.bytes.data()), bytes.bytes.size()))));
    return text;
}

std::string KeptCut::name() const
{
    const std::string* found = cut.transaction[transaction_key::kName].asString();
    return found ? *found : std::string();
}

std::optional<KeptCuts> KeptCuts::ofThisUser()
{
    const std::optional<std::filesystem::path> base = applicationSupportBase();
    // No base folder means no store; the Kept Cuts folder itself is not made here.
    if (!base) return std::nullopt;
    return KeptCuts(*base / "Kept Cuts");
}

std::filesystem::path KeptCuts::recordPath(const std::string& stamp) const
{
    // "<size>:<hash>": a colon is no trouble in a file name here, but a
    // person copying the folder elsewhere may meet one where it is.
    std::string name = stamp;
    // The stamp 120:ab3f becomes 120-ab3f.cut. A '/' is replaced too, so a stamp never reaches
    // into a subfolder.
    std::replace(name.begin(), name.end(), ':', '-');
    std::replace(name.begin(), name.end(), '/', '-');
    return mFolder / (name + std::string(kSuffix));
}

std::filesystem::path KeptCuts::claimFile(const std::string& stamp) const
{
    // The claim file sits beside the record: 120-ab3f.cut.taken.
    return recordPath(stamp).string() + ".taken";
}

std::vector<std::filesystem::path> KeptCuts::records() const
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // A missing or unreadable folder gives an empty list, and iteration stops at the first error.
    for (std::filesystem::directory_iterator entry(mFolder, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->path().extension() == kSuffix) found.push_back(entry->path());
    return found;
}

std::optional<std::string> KeptCuts::keep(const KeptCut& kept) const
{
    Dictionary record;
    record.set(std::string(key::kStamp), Value(kept.stamp));
    record.set(std::string(key::kBooks), Value(kept.booksPath));
    record.set(std::string(key::kKept), Value(kept.keptAt));
    Dictionary fields = cutFields(kept.cut);
    // The cut's fields are merged at the top level beside Stamp, Books and Kept, where readRecord
    // looks for Transaction.
    for (std::size_t i = 0; i < fields.size(); ++i) record.set(fields.keyAt(i), fields.valueAt(i));
    const PlistOutput bytes = writePlist(Value(std::move(record)), PlistFormat::Binary);
    if (!bytes.ok()) return bytes.error;
    // Serialized before the folder is made, so a record that cannot be written leaves no folder
    // behind.
    if (std::optional<std::string> problem = makeFolderKept(mFolder, mSync)) return problem;
    std::string error;
    // The books' own business: readable by their owner only.
    if (!writeFileAtomically(recordPath(kept.stamp), sealedKeptCut(bytes.bytes), &error, 0600)) return error;
    // Kept again for a state let go before: it waits once more.
    std::error_code ignored;
    // Removed only after a successful write, so a failed write leaves an earlier .gone marker in
    // place.
    std::filesystem::remove(recordPath(kept.stamp).string() + std::string(kGoneSuffix), ignored);
    return std::nullopt;
}

bool KeptCuts::canKeep() const
{
    // Makes the folder as a side effect; true when it exists as a folder afterward.
    return !makeFolderKept(mFolder, mSync).has_value();
}

void KeptCuts::release(const std::string& stamp) const
{
    if (stamp.empty()) return;
    std::error_code ignored;
    // A marker is left only when a record was actually removed, so releasing a stamp with no
    // record leaves no trace.
    if (std::filesystem::remove(recordPath(stamp), ignored))
        leaveMark(recordPath(stamp).string() + std::string(kGoneSuffix));
}

bool KeptCuts::accountedFor(const std::string& stamp) const
{
    std::error_code error;
    const std::string record = recordPath(stamp).string();
    // A record set aside as unreadable counts as accounted for, just as one let go or told lost.
    return std::filesystem::exists(record + std::string(kGoneSuffix), error) ||
           std::filesystem::exists(record + std::string(kUnreadableSuffix), error);
}

void KeptCuts::markToldLost(const std::string& stamp) const
{
    // makeFolderKept answers a reason on failure, so when the folder cannot be made no marker is
    // written.
    if (stamp.empty() || makeFolderKept(mFolder, mSync)) return;
    leaveMark(recordPath(stamp).string() + std::string(kGoneSuffix));
}

bool KeptCuts::keeps(const std::string& stamp) const
{
    std::error_code error;
    // Only presence is checked: a record that fails its seal still counts as kept.
    return !stamp.empty() && std::filesystem::exists(recordPath(stamp), error);
}

bool KeptCuts::readsBack(const std::string& stamp) const
{
    std::string why;
    return !stamp.empty() && readAsState(stamp, why).has_value();
}

std::optional<KeptCut> KeptCuts::readAsState(const std::string& stamp, std::string& why) const
{
    std::optional<KeptCut> kept = readRecord(recordPath(stamp), why);
    // A record under this stamp's file name that names another stamp is refused. For example,
    // stamps differing only by ':' against '-' map to one file name.
    if (kept && kept->stamp != stamp) {
        why = "kept for another state";
        kept.reset();
    }
    return kept;
}

KeptCuts::Found KeptCuts::forState(const std::string& stamp) const
{
    Found found;
    if (stamp.empty()) return found;
    const std::filesystem::path path = recordPath(stamp);
    std::error_code error;
    // A missing record is no error: found comes back empty, with no reason and nothing set aside.
    if (!std::filesystem::exists(path, error)) return found;
    found.kept = readAsState(stamp, found.why);
    if (found.kept) return found;
    // Any failure to read, a stamp mismatch included, renames the record aside, so it is never
    // read again as this state.
    found.unreadable = setAside(stamp);
    return found;
}

std::string KeptCuts::setAside(const std::string& stamp) const
{
    const std::filesystem::path path = recordPath(stamp);
    const std::string aside = path.string() + std::string(kUnreadableSuffix);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    // When the rename fails, the record's own path is answered, so the caller still has a file to
    // name.
    return error ? path.string() : aside;
}

std::vector<KeptCut> KeptCuts::forOtherStatesOf(const std::string& booksPath, const std::string& stamp) const
{
    std::vector<KeptCut> found;
    for (const std::filesystem::path& path : records()) {
        std::string why;
        std::optional<KeptCut> kept = readRecord(path, why);
        // Unreadable records are skipped here without a word; only records with the same books
        // path and a different stamp count.
        if (kept && kept->booksPath == booksPath && kept->stamp != stamp) found.push_back(std::move(*kept));
    }
    return found;
}

void KeptCuts::releaseOtherStatesOf(const std::string& booksPath, const std::string& stamp,
                                    const std::string& spared) const
{
    // An empty spared spares nothing; otherwise the one state it names keeps its record. Each
    // release leaves a .gone marker.
    for (const KeptCut& kept : forOtherStatesOf(booksPath, stamp))
        if (spared.empty() || kept.stamp != spared) release(kept.stamp);
}

} // namespace ch
