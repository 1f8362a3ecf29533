#pragma once
// The wait box the serial link shows while it wakes an older instrument: two lines of text
// from the string table and an optional Cancel button. The program installs a maker of its
// window; with none installed nothing is shown.

#include <functional>
#include <memory>

namespace upload {

class IWaitBox {
 public:
  virtual ~IWaitBox() = default;
  // Creates the window (hidden) with both lines empty; false when it cannot be made.
  virtual bool Create() = 0;
  // Shows the window centred with the texts of the two string ids; Cancel shown or hidden.
  virtual bool Show(unsigned firstTextId, unsigned secondTextId, bool withCancel) = 0;
  // Hides the window; it stays created and can be shown again.
  virtual bool Hide() = 0;
};

using WaitBoxMaker = std::function<std::unique_ptr<IWaitBox>()>;

// Installs the program's maker (an empty one: none). The maker is called on the caller's thread.
void setWaitBoxMaker(WaitBoxMaker maker);
// A new wait box from the installed maker, or none.
std::unique_ptr<IWaitBox> makeWaitBox();

}  // namespace upload
