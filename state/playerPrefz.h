#pragma once
// playerPrefz: the cash balance that gameplay, the result screens and the shop
// use, stored under "CASH". Adding is always read, add, write:
// setCash(getCash() + amount).
namespace cd {

class playerPrefz {
  public:
    static int getCash();  // 0 when absent
    static void setCash(int cashi);
    // Spends `ded`: false and nothing stored when the balance is below it.
    static bool deductCash(int ded);
    static void Register();
};

}  // namespace cd
