/*
 * Keeps one storage factory for the whole program in a function-local static, built on first use,
 * so installing it during static start-up is possible. Until one is set, the getter returns an
 * empty function, which callers must test before calling.
 */
#include "codelist/library/model/CLStorage.h"

namespace {

CLDatabaseStorageFactory& factorySlot() {
  static CLDatabaseStorageFactory factory;
  return factory;
}

}  // namespace

void SetCLDatabaseStorageFactory(CLDatabaseStorageFactory factory) { factorySlot() = std::move(factory); }

const CLDatabaseStorageFactory& GetCLDatabaseStorageFactory() { return factorySlot(); }
