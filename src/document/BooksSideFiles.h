#pragma once
// The files a set of books keeps beside it while it is open: its journal
// ("<books>.log"), the journal's backup ("<books>.~log"), the journals set
// aside unoffered ("<books>.set-aside.~log", "<books>.set-aside-2.~log",
// ...), the backup of the books ("<books>~") and the lock file
// (".<books name>.lock"). Saving other books over one of them while its
// books are held would take from the holder what it writes there or keeps
// there for the person, so Save As asks which books a name could belong to.

#include <string>
#include <vector>

namespace ch {

// The books, in the same folder, of which the file at the path would be one
// of the files above, by its name alone (none when it names none of them).
// Whether those books exist, or are held, is for the caller to find out.
std::vector<std::string> booksKeepingFileBeside(const std::string& path);

} // namespace ch
