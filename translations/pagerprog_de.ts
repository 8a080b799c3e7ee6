<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>pagerprog</name>
    <message>
        <source>Pager number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preview and Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto inc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pager number: the receive address (capcode), 0 to 2097151</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame: the address&apos;s transmission frame (the address modulo 8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto increment: added to the address after each write, for a series of pagers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission flag of the address, stored in the pager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message type: private, or public (messages go to the public folders)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format of the messages on tone %1: numeric, alpha, disabled or tone only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgent call: calls on tone %1 alert as urgent calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, capcode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, auto increment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Private</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Private will disable message folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, message type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, %2 tone format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, %2 tone urgent call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tone name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address %1, %2 tone name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title of the public folder, as the pager shows it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message slots of the folder; the folders in use share 99</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder %1, in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder %1, title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder %1, length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hello message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern power on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern low cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgent call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone pattern urgent call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>16 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>32 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>64 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1-255 sec, 0=always on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD hold time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>range 01-63</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD contrast value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DD/MM/YY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MM/DD/YY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>YY/MM/DD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto spacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Msg display time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>120 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Endless</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low cell delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0: always on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of range delay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public call no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>512 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1200 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2400 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel freq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MHz@</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12.5 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6.25 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel spacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OTA kill message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9:1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7:3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5:5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3:7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backlight intensity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protect, del, del all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del all, del, protect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del menu order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgent call mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D tone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Urgent call type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discontinuous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public folder mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CT independent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CT dependent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat call check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1-2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2-3 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5-6 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10-11 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repeat call rejection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0-9,&apos;NL&apos;U&apos;SP&apos;-][</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0-9,ABCDE&apos;SP&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numeric char. set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U.S.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GERMAN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWISS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FRENCH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SWEDEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PORTUGAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPAIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>U.K.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ITALY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DENMARK/NORWAY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>German</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Danish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italian</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Menu language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display before messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passcode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial no.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use address names in menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message info mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto backlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del all includes unread messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hand programming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Individually assigned urgent calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remind alert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public folder OTA disable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can be control by OTA +++ or --- command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quiet sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of range special display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special low battery option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beep when charger loses power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock alert mode to vibrator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reject corrupted private messages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Most recent message mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show power off menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use pager buzzer when charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reception disabled (OTA-kill)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SM5170</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FS8170</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FS8108</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PLL chip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overheat voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SD1815</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD driver chip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OPA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60.6 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>63.6 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>68.5 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>72.5 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>74.4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>79.9 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>89.3 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>98.3 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fosc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-0.01%/C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-0.15%/C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-0.2%/C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-0.3%/C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TC value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>00</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>01</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bias ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SM8212</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decoder chip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>range 2 - 61</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BS1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>range 3 - 62</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BS3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preamble mode rate error detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error rate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>76.8 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>38.4 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CLKO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BS2 mid-adj</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>end_of_msg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfer progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone patterns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PLL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Misc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCD driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decoder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
