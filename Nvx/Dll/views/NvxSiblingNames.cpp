/*
 * Counts how many children hold each text, so duplicates outlive the removal of one holder. A row
 * asking about its own text needs a count of 2.
 */
#include "Nvx/Dll/views/NvxSiblingNames.h"

void CNvxSiblingNames::Add(const std::string& text) { ++m_counts[text]; }

void CNvxSiblingNames::Remove(const std::string& text) {
  const auto at = m_counts.find(text);
  if (at == m_counts.end()) return;
  if (--at->second == 0) m_counts.erase(at);
}

bool CNvxSiblingNames::HoldsBeside(const std::string& own, const std::string& text) const {
  const auto at = m_counts.find(text);
  if (at == m_counts.end()) return false;
  return at->second > (own == text ? 1u : 0u);
}
