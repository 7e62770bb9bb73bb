§daddrB26grequestWResVal?;ResCct?;AcqRes!ipoll_modegpoll_msÐdexprY*PL := ResVal[6] / 100;
PH := ResVal[7] / 100;
PLd := ResVal[8] / 100;
PHd := ResVal[9] / 100;
PLe := ResVal[10] / 100;
PHe := ResVal[11] / 100;
AL := ResVal[0] / 10000;
AH := ResVal[1] / 10000;
ALd := ResVal[2] / 10000;
AHd := ResVal[3] / 10000;
ALe := ResVal[4] / 10000;
AHe := ResVal[5] / 10000;
dcolsŒbPLbPHcPLdcPHdcPLecPHebALbAHcALdcAHdcALecAHedrows€