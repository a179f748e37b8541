#include "game/battlefield/AttackStat.h"

float AttackStatMagnitude() {
    return 1.0f;
}
