~VERSION INFORMATION
 VERS.                 1.2:   CWLS LOG ASCII STANDARD -VERSION 1.2
 WRAP.                  NO:   ONE LINE PER DEPTH STEP
~WELL INFORMATION BLOCK
#MNEM.UNIT       DATA TYPE    INFORMATION
 STRT.M        1670.0000:
 STOP.M        1670.5000:

 STEP.M           0.2500:
 NULL.         -999.2500:
 COMP.             ANY OIL COMPANY INC.:   COMPANY
 WELL.             AAAAA_2:   WELL
 FLD .             WILDCAT:   FIELD
 LOC .             12-34-12-34W5M:   LOCATION
 SRVC.             ANY LOGGING COMPANY:   SERVICE COMPANY
~CURVE INFORMATION
 DEPT.M                    :   1  DEPTH
 GRAX.GAPI                 :   2  GAMMA RAY
 ROP_AVG.M/H               :   3  RATE OF PENETRATION
~PARAMETER INFORMATION
 BHT .DEGC        35.5000:   BOTTOM HOLE TEMPERATURE
 this line is not a header line at all
~OTHER
 Anything at all: here, even ~ nothing
~A  DEPTH     GR      ROP
 1670.000   123.450   12.5
 1670.250   -999.25   13
 1670.500   -999.25   -999.25
