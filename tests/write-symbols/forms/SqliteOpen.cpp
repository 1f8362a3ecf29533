// A database opened (and made when missing) by sqlite3_open.
#include <sqlite3.h>

int openDatabase(const char* path, sqlite3** db) { return sqlite3_open(path, db); }
