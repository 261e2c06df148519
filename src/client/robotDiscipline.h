// How a robot launches its requests.
#ifndef TYXA_CLIENT_ROBOTDISCIPLINE_H
#define TYXA_CLIENT_ROBOTDISCIPLINE_H

struct RobotCfg;

// sync: no request timing (the next request when one ends); async: an inter-arrival
// distribution; passive: a request rate that sends nothing by itself
enum class RobotDiscipline { sync, async, passive };

// The discipline of the robot, whose inter-arrival distribution an async one uses.
// xact_think without request timing, which a sync robot cannot honour, ends the run with
// a configuration error.
RobotDiscipline ChooseDiscipline(const RobotCfg &cfg);

#endif
