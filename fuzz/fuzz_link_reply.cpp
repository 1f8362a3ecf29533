// Bytes an instrument sends over the ASCII command link: a reply to a command and then data
// lines, fed to the link's state machines as the port would deliver them (a 0xFF byte
// stands for a read time-out). Every call must end, with a line of at most 8,191 bytes.

#include "data-exchange/drivers/LinkMachine.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

std::size_t run(drivers::LinkMachine& machine, const std::uint8_t* data, std::size_t size, std::size_t pos) {
  std::vector<drivers::LinkStep> steps = machine.start();
  while (!machine.finished()) {
    bool read = false;
    for (const drivers::LinkStep& s : steps) read = read || s.kind == drivers::LinkStep::Kind::Read;
    if (!read) break;
    if (pos >= size) {
      steps = machine.feed(drivers::ReadOutcome::Failed, 0);
    } else if (data[pos] == 0xFF) {
      ++pos;
      steps = machine.feed(drivers::ReadOutcome::Silence, 0);
    } else {
      steps = machine.feed(drivers::ReadOutcome::Byte, static_cast<char>(data[pos++]));
    }
  }
  fuzz::require(machine.finished(), "a link call ends");
  fuzz::require(machine.result().line.size() < drivers::kLineBufferSize, "a line fits its buffer");
  return pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool cr = size > 0 && (data[0] & 1) != 0;
  const std::string endMark = cr ? "\r" : "\r\n";
  drivers::QueryMachine query(drivers::QuerySetup{"COM1", endMark, "JOB/RCV/COORDS/1", 100, false, 0});
  std::size_t pos = run(query, data, size, size > 0 ? 1 : 0);
  for (int line = 0; line < 16 && pos < size; ++line) {
    drivers::LineMachine reader(drivers::LineSetup{"COM1", endMark, "?", false, 5000, 0});
    pos = run(reader, data, size, pos);
  }
  return 0;
}
