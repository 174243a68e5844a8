#pragma once
// The built-in question set: the demo tables' questions in the cache file format,
// generated at build time by `nuvadmin question-cache --cpp` into the library
// `builtin_questions`. The program calls this once at start, before the selection
// becomes active, so a first start without any file or server has questions.

namespace Quiz {

void RegisterBuiltInQuestions();

}  // namespace Quiz
