#pragma once
// A program's or library's resources as this platform keeps them: the module is a table
// that the module itself defines and hands out, holding its custom resources (bytes under
// an integer id and a type name) and the name of its string table (platform/strings).

#include <span>

struct ModuleResource {
  unsigned id;
  const char* typeName;
  const unsigned char* data;
  unsigned long size;
};

struct ModuleInstance {
  const char* stringTableModule;
  std::span<const ModuleResource> resources;
};

using HINSTANCE = const ModuleInstance*;
