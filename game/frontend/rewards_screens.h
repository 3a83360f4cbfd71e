// The screens around lives, the prize wheel and cash:
//
//   switchcamera      swaps the main menu's view for the prize-wheel view, keeps
//                     the spin texts and the spin button in step with the lives,
//                     and charges one life per spin
//   TestEvent         the wheel's payouts: each sector calls one and it adds a
//                     fixed sum to "totalCash"
//   rewardedspin,     a rewarded video for one more life; Consume_Add_Life also
//   Consume_Add_Life  shows the lives and the time to the next one
//   totalCash,        cash displays ("CASH :1500", "1500", "Total Cash : 1500")
//   totalCashEND,
//   totalbonus
//   LIFEALERT         fades its picture out each time it is enabled
#pragma once

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// switchcamera: swaps the main menu's view for the prize wheel's and charges one life per spin.
class PrizeWheelView : public Behaviour {
public:
    Ref<SceneObject> maincam;
    Ref<SceneObject> maincanvus;
    Ref<SceneObject> fortunecam;
    Ref<SceneObject> furtunecanvus;
    Ref<SceneObject> furtunecanvus2;
    Ref<SceneObject> SpinBtn;         // holds the spin button
    Ref<Text> spinwheeltext;          // lives, inside the wheel view
    Ref<Text> spinwheeltextMAINMENU;  // "SPIN " + lives, on the main menu's wheel button

    static void describe(Schema<PrizeWheelView>& s);

    void onStart() override;
    void onFrame() override;

    void fortunewheelopen();
    void closefortunewheelopen();
    void clickcounter();

private:
    void setWheelView(bool wheel);
    bool badLivesLogged_ = false;
};

// TestEvent: the prize wheel's payouts: each adds a fixed sum to "totalCash".
class PrizeWheelPayouts : public Behaviour {
public:
    // The result the player sees after a spin (all optional): the panel, the
    // amount won ("YOU WON 150" or "NO PRIZE") and the new balance ("CASH : 1650").
    Ref<SceneObject> resultPanel;
    Ref<Text> resultText;
    Ref<Text> balanceText;

    static void describe(Schema<PrizeWheelPayouts>& s);
    // Logs the payout's text and adds its cash (0: nothing) to "totalCash".
    // Each payout is an operation of its own, a row of the table in describe().
    static void pay(const char* logText, int cash);
    // Pays and shows the result panel.
    void payAndShow(const char* logText, int cash);
    // Closes the result panel.
    void closeResult();
};

// rewardedspin: arms the life reward ("fortunwheeelcoins" 10) and asks for the rewarded video.
class LifeVideoOffer : public Behaviour {
public:
    static void describe(Schema<LifeVideoOffer>& s);
    void REWARDEDVIDEO();
};

// Consume_Add_Life: a rewarded video for one more life; shows the lives and the time to the next one.
class LifeVideoPanel : public Behaviour {
public:
    Ref<Text> LivesText;
    Ref<Text> TimeToNextLifeText;
    bool onetime = false;  // cleared before the first frame; nothing else reads it

    static void describe(Schema<LifeVideoPanel>& s);

    void onStart() override { onetime = false; }
    void onFrame() override;

    void consume_life();
    void add_life();
    void REWARDEDVIDEO();
    void full_life() {}
    void clodebtn() {}
};

// totalCash: shows "CASH :" and the cash.
class CashLabel : public Behaviour {
public:
    Ref<Text> cashtotal;
    Ref<SceneObject> Opanepanel;

    static void describe(Schema<CashLabel>& s);

    void onFrame() override;
    void Opanepanelfun();
    void closedfun();
};

// totalCashEND: shows the cash as a plain number.
class CashNumberLabel : public Behaviour {
public:
    Ref<Text> cashtotal;

    static void describe(Schema<CashNumberLabel>& s);
    void onFrame() override;
};

// totalbonus: shows "Total Cash : " and the cash.
class CashTotalLabel : public Behaviour {
public:
    Ref<Text> LVLNUM;

    static void describe(Schema<CashTotalLabel>& s);
    void onStart() override;
};

// LIFEALERT: fades its picture out each time it is enabled.
class LifeAlertFade : public Behaviour {
public:
    float FadeOutSpeed = 1.f;  // alpha lost per second of scaled time

    static void describe(Schema<LifeAlertFade>& s);

    void onStart() override;
    void onEnable() override;

private:
    Routine fade();
    Ref<Image> img;  // the picture on this object, looked up before the first frame
};

}  // namespace glb
