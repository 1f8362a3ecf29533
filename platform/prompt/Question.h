#pragma once
// A question the suite asks: the buttons it offers and the one Enter presses, stated together
// in one descriptor, so no question can be asked without its default (there is no "first
// button" rule to fall back on: with it, a new Yes/No question made Enter answer Yes).
//
// Declare each with TERRAK_QUESTION. Besides the constant, the declaration keeps the record
// in the section "terrak_questions" of the object that asks it; the house-rule check of
// tests/questions reads those records from the built objects and compares them with
// platform/prompt/questions.tsv. The record holds no pointer, so the section needs no
// relocation and reads the same in every object.

namespace platform::prompt {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };  // IDOK...

// Whose question it is: the system's own (asked as it always was, its default kept where it
// states one) or one the suite adds (before it destroys or discards something of its own).
enum class Asker { System, Suite };

struct Question {
  char program[16];  // the program that asks it, or the shared library that asks it for all
  char id[64];       // the text's id (its string-table name) or, for a text built in code, its name
  Buttons buttons;
  Answer enter;      // the button Enter presses
  Asker asker;

  // Made only by TERRAK_QUESTION, which keeps the record where the house-rule check reads
  // it: a question brace-initialised in place would be asked with a default no table shows.
  struct DeclaredWithItsRecord {
    explicit constexpr DeclaredWithItsRecord() = default;
  };
  template <unsigned ProgramSize, unsigned IdSize>
  consteval Question(DeclaredWithItsRecord, const char (&programText)[ProgramSize], const char (&idText)[IdSize],
                     Buttons buttonsOffered, Answer enterAnswer, Asker askedBy)
      : program{}, id{}, buttons(buttonsOffered), enter(enterAnswer), asker(askedBy) {
    static_assert(ProgramSize <= sizeof program && IdSize <= sizeof id, "a question's program and id fit its record");
    for (unsigned i = 0; i < ProgramSize; ++i) program[i] = programText[i];
    for (unsigned i = 0; i < IdSize; ++i) id[i] = idText[i];
  }
};

// Whether the box of buttons has the button of answer.
constexpr bool offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::Ok: return answer == Answer::Ok;
    case Buttons::OkCancel: return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo: return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel: return answer == Answer::Yes || answer == Answer::No || answer == Answer::Cancel;
    case Buttons::RetryCancel: return answer == Answer::Retry || answer == Answer::Cancel;
    case Buttons::AbortRetryIgnore:
      return answer == Answer::Abort || answer == Answer::Retry || answer == Answer::Ignore;
  }
  return false;
}

}  // namespace platform::prompt

// TERRAK_QUESTION(kDeleteQuestion, "Kdr", "IDS_DELETE_QUESTION", YesNo, No, System): a
// question constant of the scope it stands in (a namespace or a function), with its record.
// Enter must press one of the question's own buttons, and a question has more than one.
#define TERRAK_QUESTION(name, program, id, buttons, enter, asker)                                          \
  [[gnu::used, gnu::section("terrak_questions")]] static constexpr ::platform::prompt::Question name{     \
      ::platform::prompt::Question::DeclaredWithItsRecord{}, program, id,                                 \
      ::platform::prompt::Buttons::buttons, ::platform::prompt::Answer::enter,                            \
      ::platform::prompt::Asker::asker};                                                                  \
  static_assert(::platform::prompt::Buttons::buttons != ::platform::prompt::Buttons::Ok &&                \
                    ::platform::prompt::offers(::platform::prompt::Buttons::buttons,                      \
                                               ::platform::prompt::Answer::enter),                        \
                "a question's Enter presses one of its own buttons")
