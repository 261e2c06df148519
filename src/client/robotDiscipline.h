// How a robot record launches its requests.
#ifndef TYXA_CLIENT_ROBOTDISCIPLINE_H
#define TYXA_CLIENT_ROBOTDISCIPLINE_H

class RndDistr;
class RobotSym;

// sync: no request timing (the next request when one ends); async: an inter-arrival
// distribution; passive: a request rate that sends nothing by itself
enum class RobotDiscipline { sync, async, passive };

// The discipline of the record, with the inter-arrival distribution of an async one in
// distr. xact_think without request timing, which a sync robot cannot honour, ends the
// run with a configuration error.
RobotDiscipline ChooseDiscipline(const RobotSym &sym, RndDistr *&distr);

#endif
