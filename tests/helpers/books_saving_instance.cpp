// A second running instance of the program for the tests of the books'
// lock: opens the books at the path, says so on its output ("o"), then
// changes and saves them the given number of times, and ends ("d"); with
// "hold" it then keeps the books open until it is killed.
// Exit status: 0 done, 2 the books did not open, 3 a save failed, 64 usage.
//
//   books_saving_instance <books path> <saves> [hold]

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../document/document_test_support.h"
#include "document/DocumentFile.h"
#include "document/MyDocument.h"
#include "document/arguments/CategoryParameters.h"
#include "platform/core/dispatcher.h"

namespace {

void say(char what)
{
    (void)!::write(STDOUT_FILENO, &what, 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "hold")) return 64;
    const std::string path = argv[1];
    const int saves = std::atoi(argv[2]);
    ch::test::DocumentEnvironment environment;
    ch::ManualDispatcher dispatcher;
    ch::MyDocument books(dispatcher);
    if (!ch::readFromFile(books, path).ok()) return 2;
    say('o');
    for (int save = 0; save < saves; ++save) {
        ch::arguments::CategoryGroupParameters group;
        group.name = "Saved " + std::to_string(save);
        books.commandExecutor().executeCommand(17, nullptr, group);
        if (!ch::saveDocument(books).ok()) return 3;
    }
    say('d');
    if (argc == 4)
        for (;;) ::pause();
    return 0;
}
