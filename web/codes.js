// The answers the page gives the editors' calls, named as in
// platform/web/page.h (MoxWaitAnswer, MoxCommitAnswer);
// tests/page_answers_test.py keeps the two alike.
const MoxAnswers = Object.freeze({
  wait: Object.freeze({ timedOut: 0, inputCame: 1 }),
  commit: Object.freeze({ committed: 0, storageFull: 1, takenOver: 2, storageFailed: 3 }),
});
