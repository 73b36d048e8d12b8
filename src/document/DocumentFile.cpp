#include "document/DocumentFile.h"

#include "document/BooksLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bridge/DeveloperLog.h"
#include "document/BooksDamageText.h"
#include "document/BooksSideFiles.h"
#include "document/FilePassword.h"
#include "document/KeptCutOfBooks.h"
#include "document/MyDocument.h"
#include "document/WaitingCutNote.h"
#include "document/app/ApplicationDefaults.h"
#include "document/app/KeptCuts.h"
#include "document/commands/JournalNames.h"
#include "document/commands/JournalStamp.h"
#include "model/BookingLookups.h"
#include "model/CDocAccounting.h"
#include "model/CExpenseType.h"
#include "model/CPreference.h"
#include "model/ModelCodes.h"
#include "model/foundation/CErrorManager.h"
#include "model/foundation/GXDataStream.h"
#include "model/foundation/LDataStream.h"
#include "platform/core/alerts.h"
#include "platform/core/localized_strings.h"
#include "platform/core/message_format.h"
#include "platform/core/user_defaults.h"
#include "platform/core/whole_file.h"

namespace ch {
namespace {

// Passes every alert on, noting whether the model reader refused the file in
// its own words, so that the refusal is not shown twice.
class ReaderAlertWatch final : public AlertPresenter {
public:
    ReaderAlertWatch() : mNext(alertPresenter()), mScope(*this) {}

    void showError(const Alert& alert) override
    {
        if (alert.number == kDocumentDamaged || alert.number == kDocumentVersionUnknown) mRefusal = alert.number;
        mNext.showError(alert);
    }
    void showInfo(const Alert& alert) override { mNext.showInfo(alert); }
    AlertAnswer askQuestion(const Alert& alert) override { return mNext.askQuestion(alert); }

    // The number of the reader's own refusal; 0 when it showed none.
    long refusal() const { return mRefusal; }

private:
    AlertPresenter& mNext;
    ScopedAlertPresenter mScope;
    long mRefusal = 0;
};

struct ReadBooks {
    std::unique_ptr<CDocAccounting> books;
    std::string_view archive; // the bytes behind the end tag
    long error = 0;           // the refusal shown when there are no books
};

// The books of the bytes; none (after error 172, or the reader's own 139)
// when they hold none that end on 'FiNi'.
ReadBooks readBooks(std::span<std::uint8_t> bytes)
{
    ReadBooks read;
    auto books = std::make_unique<CDocAccounting>();
    bool complete = false;
    std::int32_t marker = 0;
    ReaderAlertWatch watch;
    if (bytes.size() <= kLargestDocumentFile) {
        LDataStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        complete = books->initFromStream(&stream);
        marker = stream.GetMarker();
        FourCharCode tag = 0;
        complete = complete && stream.PeekBigOsType(tag) == 4 && tag == type::kEndOfModel;
    }
    if (!complete) {
        read.error = watch.refusal();
        if (!read.error) {
            read.error = kDocumentDamaged;
            CErrorManager::RaiseError(kDocumentDamaged);
        }
        return read;
    }
    const std::size_t archiveStart = static_cast<std::size_t>(marker) + 4;
    read.archive = std::string_view(reinterpret_cast<const char*>(bytes.data()) + archiveStart,
                                    bytes.size() - archiveStart);
    read.books = std::move(books);
    return read;
}

// Warning 296 with every finding of the reading.
void showBooksDamage(MyDocument& document)
{
    const CDocAccounting& books = *document.accounting();
    const std::string lines = booksDamageLines(books.ReadDamage(), books);
    developerLog("The books read are damaged:\n" + lines);
    if (CErrorManager::GetMode()) return;
    alertPresenter().showInfo({kBooksDamagedWarning, localized("INFO"), booksDamageMessage(books.ReadDamage(), books),
                               localized("OK"), ""});
}

// "These books' settings name categories that count neither as income nor
// as expense for opening balances or corrections ..."
constexpr long kSettingsCountNowhere = 424;

// Settings written before the settings window refused it may name a category
// that counts neither as income nor as expense (a transfer category) for the
// corrections or the opening balances the books book themselves: what is
// booked there counts in no result, and the transaction's own sheet refuses
// it. Told when the books are opened, so that the person chooses another.
void tellSettingsCountingNowhere(MyDocument& document)
{
    const CDocAccounting& books = *document.accounting();
    const CPreference* settings = books.mPreference;
    if (!settings) return;
    const std::pair<const char*, ObjectIdT> named[] = {
        {"PREFOPENINGBALANCE", settings->Get_mDefExpTUnspecifiedOpeningBalance()},
        {"PREFCORRECTIONS", settings->Get_mDefExpTUnspecifiedCorrection()},
    };
    std::string lines;
    for (const auto& [label, id] : named) {
        const CExpenseType* category = booking::FindCategory(&books, id);
        if (!category || category->IsIncome(true) || category->IsExpense(true)) continue;
        lines += (lines.empty() ? "" : "\n") + localized(label) + " \u201C" + category->Get_StringrefName() +
                 "\u201D";
    }
    if (lines.empty()) return;
    developerLog("The settings name categories that count nowhere:\n" + lines);
    if (CErrorManager::GetMode()) return;
    alertPresenter().showInfo({kSettingsCountNowhere, localized("INFO"),
                               formatMessage(localized(std::to_string(kSettingsCountNowhere)), {lines}),
                               localized("OK"), ""});
}

enum class Finish { Loading, Reverting };

// Reads the bytes into the document; it keeps what it had when they hold no books.
FileOutcome readInto(MyDocument& document, std::span<std::uint8_t> bytes, Finish finish,
                     const RevertSteps& steps = {})
{
    // Taken before the reader sees the bytes: the stamp is of the file as it is.
    std::string stamp = journalStampOf(bytes);
    ReadBooks read = readBooks(bytes);
    if (!read.books) return {read.error, 0};
    if (steps.beforeBooksGo) steps.beforeBooksGo();
    document.adoptModel(std::move(read.books));
    document.setFileSizeHint(bytes.size());
    // Before the journal is looked at: it is offered only when it follows these bytes.
    document.commandExecutor().setFileStamp(std::move(stamp));

    const long businessWarning = document.readBusinessArchive(read.archive);
    noteReadFor(document.commandExecutor().fileStamp(), WaitingCutNote::readFrom(read.archive));
    const bool booksDamaged = !document.accounting()->ReadDamage().Empty();
    FileOutcome outcome;
    outcome.warning = booksDamaged ? kBooksDamagedWarning : businessWarning;
    document.setMustSaveUnderNewName(outcome.warning != 0);
    if (finish == Finish::Loading) document.finishLoading();
    else document.finishReverting();
    if (steps.booksCame) steps.booksCame();
    // Told once the document is complete, so that the window behind the
    // message shows what could be read.
    if (booksDamaged) showBooksDamage(document);
    if (finish == Finish::Loading) tellSettingsCountingNowhere(document);
    if (businessWarning) CErrorManager::RaiseInfo(businessWarning);
    return outcome;
}

FileOutcome fail(long number)
{
    CErrorManager::RaiseError(number);
    return {number, 0};
}

// A numbered error whose text is followed by the localized line of `detailKey`
// with the details (texts from the system, not from the model).
void showErrorWithDetails(long number, std::string_view detailKey, std::initializer_list<FormatArg> details)
{
    std::string message = localized(std::to_string(number));
    if (detailKey.empty()) message = formatMessage(message, details);
    else message += "\n\n" + formatMessage(localized(detailKey), details);
    if (CErrorManager::GetMode()) {
        developerLog(std::to_string(number) + ": " + message);
        return;
    }
    alertPresenter().showError({number, localized("ERROR"), message, localized("OK"), ""});
}

// Error 337 with the file's name.
FileOutcome openElsewhere(const std::string& path)
{
    developerLog("The books " + path + " are open in another running instance");
    showErrorWithDetails(kBooksOpenElsewhere, {}, {std::filesystem::path(path).filename().string()});
    return {kBooksOpenElsewhere, 0};
}

// Error 585 with the file's name: another document of this program holds
// the books.
FileOutcome openInAnotherWindow(const std::string& path)
{
    developerLog("The books " + path + " are open in another window of this program");
    showErrorWithDetails(kBooksOpenInAnotherWindow, {}, {std::filesystem::path(path).filename().string()});
    return {kBooksOpenInAnotherWindow, 0};
}

bool somethingAt(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Whether the books at the path (not held) still need the file beside them:
// they are there, or a journal of theirs waits for its replay (when the file
// is not that journal itself).
bool booksNeedFileBeside(const std::string& books, const std::string& file)
{
    // Books are a file (a link to one counts): a folder, a pipe or a
    // dangling link of their name is none.
    std::error_code error;
    if (std::filesystem::is_regular_file(books, error)) return true;
    // Where such a thing takes their name there are no books, and no
    // journal beside it is theirs; a link may lead to books out of reach
    // for now, whose journal still waits.
    const std::filesystem::file_status taken = std::filesystem::symlink_status(books, error);
    if (std::filesystem::exists(taken) && !std::filesystem::is_symlink(taken)) return false;
    const std::string journal = journalPathForDocument(books);
    return file != journal && somethingAt(journal);
}

// Error 586 when the file at the path (or the file a symbolic link there
// leads to, which a save writes) is one that held books keep beside them;
// error 600 when books that are not held keep it there for their next
// opening (their journal waiting for its replay, their backup, ...).
FileOutcome keptByOtherBooks(const std::string& path)
{
    std::vector<std::string> targets{path};
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) targets.push_back(resolved.string());
    }
    for (const std::string& target : targets)
        for (const std::string& books : booksKeepingFileBeside(target)) {
            long refusal = 0;
            if (BooksLock::heldBy(books) != BooksLock::HeldBy::Nobody) refusal = kFileKeptByOpenBooks;
            else if (booksNeedFileBeside(books, target)) refusal = kFileKeptByBooksBeside;
            if (!refusal) continue;
            developerLog("Saving over " + target + " refused: the books " + books + " keep it");
            showErrorWithDetails(refusal, {},
                                 {std::filesystem::path(target).filename().string(),
                                  std::filesystem::path(books).filename().string()});
            return {refusal, 0};
        }
    return {};
}

// Message 400: the books open, but nothing keeps another instance from
// opening them too.
void tellNotLocked(const std::string& path, const BooksLockOutcome& lock)
{
    const std::string reason = std::strerror(lock.error);
    developerLog("The books " + path + " are not locked (" + lock.lockPath + ": " + reason + ")");
    if (CErrorManager::GetMode()) return;
    alertPresenter().showInfo({kBooksNotLocked, localized("INFO"),
                               formatMessage(localized(std::to_string(kBooksNotLocked)),
                                             {std::filesystem::path(path).filename().string(), reason}),
                               localized("OK"), ""});
}

// Message 420: the file saved over had other names, which the new file does
// not have.
void tellOtherNamesKeptOldVersion(const std::string& path, nlink_t others)
{
    developerLog("Saving " + path + " left " + std::to_string(others) + " other name(s) of the old file on it");
    if (CErrorManager::GetMode()) return;
    alertPresenter().showInfo({kOtherNamesKeepOldVersion, localized("INFO"),
                               formatMessage(localized(std::to_string(kOtherNamesKeepOldVersion)),
                                             {std::filesystem::path(path).filename().string()}),
                               localized("OK"), ""});
}

// Message 601: saved, but no backup was kept, since books are held open
// under the backup's name.
void tellBackupHeld(const std::string& path)
{
    const std::string backup = backupPathForDocument(path);
    developerLog("Saving " + path + " kept no backup: the books " + backup + " are open");
    if (CErrorManager::GetMode()) return;
    alertPresenter().showInfo({kBackupNameHeldByBooks, localized("INFO"),
                               formatMessage(localized(std::to_string(kBackupNameHeldByBooks)),
                                             {std::filesystem::path(path).filename().string(),
                                              std::filesystem::path(backup).filename().string()}),
                               localized("OK"), ""});
}

// The file a save replaces, held open across it, so that afterwards it shows
// how many names still reach the old version: a save puts a new file in
// place under this one name only, and a hard link keeps the old one.
class ReplacedFile {
public:
    explicit ReplacedFile(const std::string& path)
        : mFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        struct stat info {};
        if (mFd >= 0 && (::fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode))) {
            ::close(mFd);
            mFd = -1;
        }
    }
    ~ReplacedFile()
    {
        if (mFd >= 0) ::close(mFd);
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // The names the old version has left once the save is done, the backup
    // not counted.
    nlink_t otherNames(const std::string& backupPath) const
    {
        struct stat old {}, backup {};
        if (mFd < 0 || ::fstat(mFd, &old) != 0) return 0;
        nlink_t names = old.st_nlink;
        if (names > 0 && ::stat(backupPath.c_str(), &backup) == 0 && backup.st_dev == old.st_dev &&
            backup.st_ino == old.st_ino)
            --names;
        return names;
    }

private:
    int mFd = -1;
};

// Error 290, saying why.
FileOutcome saveFailed(const std::string& path, const std::string& problem, const std::string& why)
{
    developerLog("Saving " + path + " failed: " + problem);
    showErrorWithDetails(kSaveFailed, "SAVEFAILUREREASON", {why});
    return {kSaveFailed, 0};
}

FileOutcome writeTo(MyDocument& document, const std::string& path, const SaveCalls& calls, bool overTheirFile)
{
    // The journal holds what the file is about to take: it must be on the
    // disk before the file is replaced, or a crash could lose both.
    if (const int error = document.commandExecutor().syncJournal(calls.sync))
        return saveFailed(path, "flush the journal: " + std::string(std::strerror(error)), std::strerror(error));
    DocumentBytes made = dataRepresentation(document);
    if (!made.ok()) return saveFailed(path, made.error, made.error);
    // A cut waiting for its Paste is kept for the state written before the
    // file takes it: a crash right after the save must not lose it.
    const std::string before = document.commandExecutor().fileStamp();
    const std::string stamp = journalStampOf(made.bytes);
    const std::optional<std::string> cutNotKept = keepWaitingCutFor(document, stamp, path);
    AtomicWriteOptions options;
    options.newFileMode = 0600; // the books are nobody else's business
    options.backupPath = backupPathForDocument(path);
    // Books open under the backup's name are someone's work: the old version
    // is not moved over them.
    const bool backupHeld = BooksLock::heldUnderName(options.backupPath);
    if (backupHeld) options.backupPath.clear();
    options.write = calls.write;
    options.sync = calls.sync;
    const ReplacedFile replaced(path);
    AtomicWriteResult written = writeFileAtomically(path, made.bytes, options);
    if (!written.ok() && written.replaced) {
        // The new file stands, but the disk may not keep it: the save is not
        // done, so the document stays edited and its journal stays.
        developerLog("Saving " + path + " not confirmed: " + written.error);
        showErrorWithDetails(kSaveFailed, "SAVENOTCONFIRMED", {written.systemReason});
        return {kSaveFailed, 0};
    }
    if (!written.ok()) {
        forgetKeptFor(before, stamp);
        return saveFailed(path, written.error, written.systemReason);
    }
    // The journal started from now on follows these bytes.
    document.commandExecutor().setFileStamp(stamp);
    booksSavedAs(document, before, stamp, path, overTheirFile, cutNotKept);
    if (backupHeld) tellBackupHeld(path);
    if (!written.backupProblem.empty()) {
        // Saved, but the previous version is not where the user would look for it.
        developerLog("Saving " + path + ": " + written.backupProblem);
        showErrorWithDetails(kBackupNotKept, {}, {options.backupPath, written.backupProblem});
    }
    if (const nlink_t others = replaced.otherNames(options.backupPath)) tellOtherNamesKeptOldVersion(path, others);
    return {};
}

// What is there and is no regular file (a folder, a pipe, a device) is not
// opened at all: opening a pipe would wait for a writer forever.
bool isOtherThanAFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace

bool sameDocumentFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error)) return true;
    return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

std::string backupPathForDocument(const std::string& path)
{
    return path + "~";
}

DocumentBytes dataRepresentation(MyDocument& document)
{
    DocumentBytes made;
    // Room for the file as it was, and then some: a large set of books is not
    // copied again and again while its buffer grows.
    auto buffer = std::make_shared<GXDataStream::Buffer>();
    buffer->reserve(std::max<std::size_t>(2000, document.fileSizeHint() + document.fileSizeHint() / 8));
    GXDataStream stream;
    stream.setDataObject(buffer);
    document.accounting()->DoSave(&stream);

    PlistOutput archive = document.businessArchiveBytes();
    if (!archive.ok()) {
        made.error = "business archive: " + archive.error;
        return made;
    }
    // A cut waiting for its Paste is no longer in the file: the file says
    // so, for the books read from it to know that its record should be
    // there. Where no record can be kept, the save tells that the cut lives
    // only as long as the run (588), and the file expects none.
    const std::optional<WaitingCutNote> note = WaitingCutNote::of(document.waitingCutToKeep());
    const std::optional<KeptCuts> store = note ? KeptCuts::ofThisUser() : std::nullopt;
    if (note && store && store->canKeep()) {
        const std::vector<std::uint8_t> noted =
            note->besideTheArraysOf(std::vector<std::uint8_t>(archive.bytes.begin(), archive.bytes.end()));
        buffer->insert(buffer->end(), noted.begin(), noted.end());
    } else {
        buffer->insert(buffer->end(), archive.bytes.begin(), archive.bytes.end());
    }
    made.bytes = std::move(*buffer);
    document.setFileSizeHint(made.bytes.size());
    return made;
}

FileOutcome loadDataRepresentation(MyDocument& document, std::vector<std::uint8_t>& bytes)
{
    return readInto(document, bytes, Finish::Loading);
}

bool readIntoCopy(MyDocument& copy, std::span<const std::uint8_t> bytes)
{
    // Read only: the reader never writes to its bytes.
    ReadBooks read = readBooks(std::span<std::uint8_t>(const_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (!read.books) return false;
    copy.adoptModel(std::move(read.books));
    copy.readBusinessArchive(read.archive);
    copy.finishReadingCopy();
    return true;
}

FileOutcome readFromFile(MyDocument& document, const std::string& path)
{
    if (isOtherThanAFile(path)) {
        developerLog("Opening " + path + " refused: not a regular file");
        showErrorWithDetails(kNotADocumentFile, {}, {std::filesystem::path(path).filename().string()});
        return {kNotADocumentFile, 0};
    }
    // Books another instance has open are not read: its journal is alive.
    BooksLock taken;
    const BooksLockOutcome lock = taken.hold(path);
    if (lock.openElsewhere()) return openElsewhere(path);
    FileContents contents = readWholeFile(path, kLargestDocumentFile);
    if (!contents.ok()) {
        developerLog("Opening " + path + " failed: " + contents.error);
        return fail(kFileCannotBeRead);
    }
    // Named before loading, so that the journal beside the file is the one
    // looked at.
    const std::string previousName = document.fileName();
    document.setFileName(path);
    FileOutcome outcome = readInto(document, contents.bytes, Finish::Loading);
    if (!outcome.ok()) {
        document.setFileName(previousName);
        return outcome;
    }
    // Left unopened at the password, the books would have set aside a
    // record they could not read, or hold a cut, without a word.
    if (!isPasswordProtected(document)) takeBackKeptCut(document);
    document.booksLock().hold(path);
    if (lock.notLockable()) tellNotLocked(path, lock);
    UserDefaults::standard().set(std::string(kLastSavedDocumentKey), path);
    return outcome;
}

FileOutcome saveDocument(MyDocument& document, const SaveCalls& calls)
{
    if (document.fileName().empty()) {
        developerLog("Saving failed: the document has no file yet");
        return fail(kSaveFailed);
    }
    if (document.mustSaveUnderNewName()) return fail(kSaveUnderNewName);
    FileOutcome outcome = writeTo(document, document.fileName(), calls, true);
    if (!outcome.ok()) return outcome;
    // The lock on the books file moves to the one the save put in place.
    document.booksLock().hold(document.fileName());
    document.fileSaved();
    return outcome;
}

FileOutcome saveDocumentAs(MyDocument& document, const std::string& path, const SaveCalls& calls)
{
    if (!document.fileName().empty() && sameDocumentFile(path, document.fileName()))
        return saveDocument(document, calls);
    // Looked at before the path's own lock is tried: a lock file is locked.
    if (FileOutcome kept = keptByOtherBooks(path); !kept.ok()) return kept;
    BooksLock taken;
    const BooksLockOutcome lock = taken.hold(path);
    if (lock.openElsewhere()) return openElsewhere(path);
    // One writer here too: the other document would save over these books,
    // and they over its, each time, without a word.
    if (lock.heldHere) return openInAnotherWindow(path);
    FileOutcome outcome = writeTo(document, path, calls, false);
    if (!outcome.ok()) return outcome;
    document.booksLock().hold(path);
    if (lock.notLockable()) tellNotLocked(path, lock);
    // The writer exists before the name changes, so that the journal rotated
    // is the one the changes went to.
    const std::string oldJournal = document.commandExecutor().getCommandLogger().logFileName();
    const bool wasUntitled = document.fileName().empty();
    document.setFileName(path);
    document.setMustSaveUnderNewName(false);
    document.fileSaved();
    // An untitled document's changes now live in its file: no copy of them
    // stays behind in the untitled journals' folder.
    if (wasUntitled && !oldJournal.empty()) std::remove(backupPathForJournal(oldJournal).c_str());
    return outcome;
}

FileOutcome revertDocumentToSaved(MyDocument& document, const RevertSteps& steps)
{
    FileContents contents = readWholeFile(document.fileName(), kLargestDocumentFile);
    if (!contents.ok()) {
        developerLog("Reverting to " + document.fileName() + " failed: " + contents.error);
        return fail(kFileCannotBeRead);
    }
    // Read again, the books take their cut back from its record: one
    // damaged while they held the cut is written anew first.
    keepWaitingCutAsBooksClose(document);
    FileOutcome outcome = readInto(document, contents.bytes, Finish::Reverting, steps);
    if (outcome.ok()) takeBackKeptCut(document);
    return outcome;
}

} // namespace ch
