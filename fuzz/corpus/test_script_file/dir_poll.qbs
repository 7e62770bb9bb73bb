§daddrB20grequestX#Ax?;Ay?;Az?;Mx?;My?;Mz?;Temp?;AcqS!ipoll_modegpoll_ms'dexprXÏ# directional probe
Gt := roundn(sqrt(Ax^2 + Ay^2 + Az^2), 5);
Bt := roundn(sqrt(Mx*Mx + My*My + Mz*Mz), 3);
Inc := roundn(rad2deg(atan2(sqrt(Ax^2+Ay^2), Az)), 2);
HSg := roundn(rad2deg(atan2(Ay, -Ax)), 2);
dcols‹bAxbAybAzbMxbMybMzcInccHSgbGtbBtdTempdrows€