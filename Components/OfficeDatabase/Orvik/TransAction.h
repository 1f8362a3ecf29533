#pragma once
// CTransAction: a scope around database work. Scopes nest; only the outermost begins and
// ends the kit transaction; an abort anywhere cancels the whole transaction and the scopes
// still open end without touching the kit. A scope that ended does not count down again
// when it is destroyed.

namespace orvik {

class CTransAction {
 public:
  CTransAction();
  virtual ~CTransAction();
  CTransAction(const CTransAction&);
  CTransAction& operator=(const CTransAction&);

  void End();
  void Abort();
  static int IsAborted();
  static void Cancel();
  static void EndTransAction();

 private:
  bool m_bEnded = false;
};

}  // namespace orvik
