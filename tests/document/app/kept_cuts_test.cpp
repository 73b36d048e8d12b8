// The folder a kept cut is written into: made when missing, and made so
// that a power cut right after the first record does not lose it.

#include "document/app/KeptCuts.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "bridge/CTrnSItem.h"
#include "../document_test_support.h"

namespace ch {
namespace {

namespace fs = std::filesystem;
using namespace ch::test;

ino_t inodeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

KeptCut aCut(const std::string& stamp)
{
    KeptCut kept{stamp, "/books/Inks.books", "2026-12-14 10:00", {}};
    kept.cut.transaction.set(std::string(transaction_key::kName), Value(std::string("Ink sample")));
    return kept;
}

// Each folder made for a record is flushed into the folder that holds it
// (a new folder is an entry of its parent until that reaches the disk),
// those above it made too included; a folder already there is not made
// again, and a plain file where it goes is a reason, not a folder.
TEST(KeptCutsFolder, EveryFolderMadeForARecordIsFlushedIntoTheFolderHoldingIt)
{
    const struct {
        const char* what;
        std::vector<const char*> there;   // made beforehand, under the scratch folder
        std::vector<const char*> made;    // made by the keep, parents first
    } cases[] = {
        {"the application's folder is there", {"data/countinghouse"}, {"data/countinghouse/Kept Cuts"}},
        {"nothing of it is there", {}, {"data", "data/countinghouse", "data/countinghouse/Kept Cuts"}},
        {"the folder is there", {"data/countinghouse/Kept Cuts"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder scratch;
        const fs::path base = scratch.path();
        for (const char* folder : c.there) fs::create_directories(base / folder);
        std::set<ino_t> flushed;
        const KeptCuts store(base / "data/countinghouse/Kept Cuts", [&flushed](int fd) {
            struct stat info {};
            if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) flushed.insert(info.st_ino);
            return ::fsync(fd);
        });
        EXPECT_EQ(store.keep(aCut("10:aa")), std::nullopt);
        std::set<ino_t> parents;
        for (const char* folder : c.made) {
            EXPECT_TRUE(fs::is_directory(base / folder)) << folder;
            parents.insert(inodeOf((base / folder).parent_path()));
        }
        EXPECT_EQ(flushed, parents);
        EXPECT_TRUE(store.forState("10:aa").kept.has_value());
    }
}

TEST(KeptCutsFolder, AFileWhereTheFolderGoesIsAReasonNotAFolder)
{
    ScratchFolder scratch;
    const fs::path folder = fs::path(scratch.path()) / "Kept Cuts";
    writeFile(folder.string(), "a file where the folder goes");
    const std::optional<std::string> problem = KeptCuts(folder).keep(aCut("10:aa"));
    ASSERT_TRUE(problem.has_value());
    EXPECT_FALSE(problem->empty());
    EXPECT_EQ(readFile(folder.string()), "a file where the folder goes");
}

} // namespace
} // namespace ch
