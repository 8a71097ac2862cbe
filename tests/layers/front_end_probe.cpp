// The results of a learner on the null front end: compiles while the
// description gives every service of the contract, and fails, naming the
// missing one, when KIV_PROBE_WITHOUT_POST takes its post() away.
#include "app/common/learner_results.h"
#include "null/null_front_end.h"

template class kiv::app::LearnerResults<kiv::test_support::NullFrontEnd>;
