#include "document/app/KeptCutClaim.h"

#include <cerrno>
#include <fstream>
#include <map>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ch {

namespace {

// A removed file can still be locked through a descriptor opened before
// the removal: a lock counts only on the file the name reaches now.
bool stillNamed(int descriptor, const std::filesystem::path& file)
{
    struct stat held{};
    struct stat named{};
    return ::fstat(descriptor, &held) == 0 && ::stat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool writeTaker(int descriptor, const KeptCutClaim::Taker& taker)
{
    const std::string text = taker.books + "\n" + taker.since + "\n" + taker.cut + "\n" + taker.keptAt + "\n";
    if (::ftruncate(descriptor, 0) != 0) return false;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t now = ::pwrite(descriptor, text.data() + written, text.size() - written, off_t(written));
        if (now < 0 && errno == EINTR) continue;
        if (now <= 0) return false;
        written += std::size_t(now);
    }
    // Told to books opened after a power cut too.
    return ::fdatasync(descriptor) == 0;
}

std::optional<KeptCutClaim::Taker> takerInFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in) return std::nullopt;
    KeptCutClaim::Taker taker;
    std::getline(in, taker.books);
    std::getline(in, taker.since);
    std::getline(in, taker.cut);
    std::getline(in, taker.keptAt);
    return taker;
}

// The claims of this run that have no file, by the file they stand for:
// held by books now, or left as the note of where the cut went.
struct ClaimThisRun {
    KeptCutClaim::Taker taker;
    bool held = true;
};
std::map<std::filesystem::path, ClaimThisRun>& claimsThisRun()
{
    static std::map<std::filesystem::path, ClaimThisRun> claims;
    return claims;
}

} // namespace

std::optional<KeptCutClaim> KeptCutClaim::take(const std::filesystem::path& file, const Taker& taker,
                                               std::optional<Taker>& heldBy)
{
    heldBy.reset();
    // A few tries: the file may be removed between its opening and its lock.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0) return std::nullopt;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(descriptor);
            if (held) heldBy = namedIn(file).value_or(Taker{});
            return std::nullopt;
        }
        if (!stillNamed(descriptor, file)) {
            ::close(descriptor);
            continue;
        }
        if (!writeTaker(descriptor, taker)) {
            ::close(descriptor);
            return std::nullopt;
        }
        return KeptCutClaim(file, descriptor);
    }
    return std::nullopt;
}

std::optional<KeptCutClaim> KeptCutClaim::takeForThisRun(const std::filesystem::path& file, const Taker& taker,
                                                         std::optional<Taker>& heldBy)
{
    heldBy.reset();
    const auto found = claimsThisRun().find(file);
    if (found != claimsThisRun().end() && found->second.held) {
        heldBy = found->second.taker;
        return std::nullopt;
    }
    claimsThisRun()[file] = ClaimThisRun{taker, true};
    return KeptCutClaim(file, -1, true);
}

std::optional<KeptCutClaim::Taker> KeptCutClaim::namedIn(const std::filesystem::path& file)
{
    // Newer than any file: this run's.
    if (const auto thisRun = claimsThisRun().find(file); thisRun != claimsThisRun().end()) return thisRun->second.taker;
    return takerInFile(file);
}

KeptCutClaim::KeptCutClaim(KeptCutClaim&& other) noexcept
    : leavesNote(other.leavesNote), mFile(std::move(other.mFile)), mDescriptor(std::exchange(other.mDescriptor, -1)),
      mThisRunOnly(std::exchange(other.mThisRunOnly, false)), mEarlier(std::move(other.mEarlier))
{
}

KeptCutClaim& KeptCutClaim::operator=(KeptCutClaim&& other) noexcept
{
    if (this != &other) {
        close();
        leavesNote = other.leavesNote;
        mFile = std::move(other.mFile);
        mDescriptor = std::exchange(other.mDescriptor, -1);
        mThisRunOnly = std::exchange(other.mThisRunOnly, false);
        mEarlier = std::move(other.mEarlier);
    }
    return *this;
}

KeptCutClaim::~KeptCutClaim()
{
    forget();
}

void KeptCutClaim::forget()
{
    if (mEarlier) std::exchange(mEarlier, nullptr)->forget();
    if (mThisRunOnly) claimsThisRun().erase(mFile);
    mThisRunOnly = false;
    if (mDescriptor < 0) return;
    // Removed while locked, so that no one takes what is going.
    std::error_code ignored;
    std::filesystem::remove(mFile, ignored);
    close();
}

void KeptCutClaim::leaveNote()
{
    close();
}

void KeptCutClaim::renameBooks(const std::string& books)
{
    if (mEarlier) mEarlier->renameBooks(books);
    // Since when they hold it, and when it was kept, stay as they were.
    std::optional<Taker> taker;
    if (mThisRunOnly) {
        if (const auto found = claimsThisRun().find(mFile); found != claimsThisRun().end())
            taker = found->second.taker;
    } else if (mDescriptor >= 0) {
        taker = takerInFile(mFile);
    }
    if (!taker || taker->books == books) return;
    taker->books = books;
    if (mThisRunOnly) claimsThisRun()[mFile] = ClaimThisRun{*taker, true};
    else writeTaker(mDescriptor, *taker);
}

void KeptCutClaim::alsoHold(KeptCutClaim earlier)
{
    mEarlier = std::make_unique<KeptCutClaim>(std::move(earlier));
}

void KeptCutClaim::close()
{
    if (mEarlier) std::exchange(mEarlier, nullptr)->close();
    if (mThisRunOnly)
        if (const auto found = claimsThisRun().find(mFile); found != claimsThisRun().end()) found->second.held = false;
    mThisRunOnly = false;
    if (mDescriptor >= 0) ::close(std::exchange(mDescriptor, -1));
}

} // namespace ch
