<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PagersView</name>
    <message>
        <source>Serial</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Pager number</source>
        <translation>Pagernummer</translation>
    </message>
    <message>
        <source>Last event</source>
        <translation>Letztes Ereignis</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>Desk</source>
        <translation>Arbeitsplatz</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation>Adresse 1</translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation>Adresse 2</translation>
    </message>
    <message>
        <source>Address 3</source>
        <translation>Adresse 3</translation>
    </message>
    <message>
        <source>Address 4</source>
        <translation>Adresse 4</translation>
    </message>
    <message>
        <source>Address 5</source>
        <translation>Adresse 5</translation>
    </message>
    <message>
        <source>Address 6</source>
        <translation>Adresse 6</translation>
    </message>
    <message>
        <source>Address 7</source>
        <translation>Adresse 7</translation>
    </message>
    <message>
        <source>Address 8</source>
        <translation>Adresse 8</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>What</source>
        <translation>Was</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>read</source>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>written</source>
        <translation>geschrieben</translation>
    </message>
    <message>
        <source>writing (possibly written)</source>
        <translation>wird geschrieben (möglicherweise geschrieben)</translation>
    </message>
    <message>
        <source>write failed after storing (possibly written)</source>
        <translation>Schreiben nach dem Speichern fehlgeschlagen (möglicherweise geschrieben)</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>Schreiben fehlgeschlagen</translation>
    </message>
    <message>
        <source> (shared)</source>
        <translation> (gemeinsam)</translation>
    </message>
    <message>
        <source>Pagers</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>Serial, address or name</source>
        <translation>Seriennummer, Adresse oder Name</translation>
    </message>
    <message>
        <source>&amp;Search:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>&amp;Registry...</source>
        <translation>&amp;Register...</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>&amp;Load into the form</source>
        <translation>In das Formular &amp;laden</translation>
    </message>
    <message>
        <source>&amp;Mark address shared...</source>
        <translation>Adresse als gemeinsam &amp;markieren...</translation>
    </message>
    <message>
        <source>&amp;Export...</source>
        <translation>&amp;Exportieren...</translation>
    </message>
    <message>
        <source>Re&amp;place...</source>
        <translation>&amp;Ersetzen...</translation>
    </message>
    <message>
        <source>Re&amp;tire...</source>
        <translation>&amp;Außer Dienst stellen...</translation>
    </message>
    <message>
        <source>Mark address shared</source>
        <translation>Adresse als gemeinsam markieren</translation>
    </message>
    <message>
        <source>An address several pagers hold by design (a group); a shared one is unmarked:</source>
        <translation>Eine Adresse, die mehrere Pager absichtlich tragen (eine Gruppe); eine gemeinsame wird zurückgesetzt:</translation>
    </message>
    <message>
        <source>Export subscriber list</source>
        <translation>Teilnehmerliste exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Showing the newest %1 pagers that match: type more to narrow the search.</source>
        <translation>Die neuesten %1 passenden Pager werden gezeigt: weiter tippen, um die Suche einzugrenzen.</translation>
    </message>
    <message>
        <source>No image of %1 in the registry.</source>
        <translation>Kein Abbild von %1 im Register.</translation>
    </message>
    <message>
        <source>Pager %1 is lost: mark it lost, and load its last image (its addresses and serial) into the form to write to its replacement?</source>
        <translation>Pager %1 ist verloren: als verloren markieren und sein letztes Abbild (Adressen und Seriennummer) in das Formular laden, um es auf seinen Ersatz zu schreiben?</translation>
    </message>
    <message>
        <source>Take pager %1 out of service? Its addresses and its serial are free again.</source>
        <translation>Pager %1 außer Dienst stellen? Seine Adressen und seine Seriennummer werden wieder frei.</translation>
    </message>
    <message>
        <source>Pager %1 is retired.</source>
        <translation>Pager %1 ist außer Dienst.</translation>
    </message>
    <message>
        <source>Pager %1 is lost. Put its replacement in the cradle and write it.</source>
        <translation>Pager %1 ist verloren. Den Ersatz in die Ladeschale legen und schreiben.</translation>
    </message>
    <message>
        <source>Save failed: %1: %2</source>
        <translation>Speichern fehlgeschlagen: %1: %2</translation>
    </message>
    <message>
        <source>Subscriber list saved in %1.</source>
        <translation>Teilnehmerliste in %1 gespeichert.</translation>
    </message>
    <message>
        <source> (was %1)</source>
        <translation> (war %1)</translation>
    </message>
</context>
<context>
    <name>SeriesPanel</name>
    <message>
        <source>Put a pager in</source>
        <translation>Pager einlegen</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Take the pager out</source>
        <translation>Pager herausnehmen</translation>
    </message>
    <message>
        <source>Gone: waiting for the cradle</source>
        <translation>Weg: warte auf die Ladeschale</translation>
    </message>
    <message>
        <source>Asking the cradle</source>
        <translation>Frage die Ladeschale</translation>
    </message>
    <message>
        <source>The cradles connected; the ticked ones take part</source>
        <translation>Die angeschlossenen Ladeschalen; die angekreuzten nehmen teil</translation>
    </message>
    <message>
        <source>until stopped</source>
        <translation>bis gestoppt</translation>
    </message>
    <message>
        <source>&amp;Pagers:</source>
        <translation>&amp;Pager:</translation>
    </message>
    <message>
        <source>Each address moves on by this after a pager</source>
        <translation>Jede Adresse rückt nach einem Pager um diesen Wert weiter</translation>
    </message>
    <message>
        <source>Address s&amp;tep:</source>
        <translation>Adress&amp;schritt:</translation>
    </message>
    <message>
        <source>Each new pager&apos;s serial moves on by this</source>
        <translation>Die Seriennummer jedes neuen Pagers rückt um diesen Wert weiter</translation>
    </message>
    <message>
        <source>&amp;Keep the pager&apos;s serial</source>
        <translation>Seriennummer des Pagers &amp;behalten</translation>
    </message>
    <message>
        <source>Serial st&amp;ep:</source>
        <translation>Seriennummern&amp;schritt:</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keins</translation>
    </message>
    <message>
        <source>C&amp;hoose...</source>
        <translation>A&amp;uswählen...</translation>
    </message>
    <message>
        <source>&amp;Journal:</source>
        <translation>&amp;Protokoll:</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>St&amp;opp</translation>
    </message>
    <message>
        <source>No cradle is connected.</source>
        <translation>Keine Ladeschale ist angeschlossen.</translation>
    </message>
    <message>
        <source>A serial step moves on a serial of digits only, and &quot;%1&quot; is not one.</source>
        <translation>Ein Seriennummernschritt rückt nur eine Seriennummer aus Ziffern weiter, und „%1“ ist keine.</translation>
    </message>
    <message>
        <source>Pager %1</source>
        <translation>Pager %1</translation>
    </message>
    <message>
        <source>Pager %1: writing</source>
        <translation>Pager %1: wird geschrieben</translation>
    </message>
    <message>
        <source>Pager %1 programmed and verified (serial %2)</source>
        <translation>Pager %1 programmiert und geprüft (Seriennummer %2)</translation>
    </message>
    <message>
        <source>Pager %1 failed: %2</source>
        <translation>Pager %1 fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>No pager for this program (identity %1, firmware %2)</source>
        <translation>Kein Pager für dieses Programm (Kennung %1, Firmware %2)</translation>
    </message>
    <message>
        <source>writing %v/%m</source>
        <translation>schreibe %v/%m</translation>
    </message>
    <message>
        <source>reading %v/%m</source>
        <translation>lese %v/%m</translation>
    </message>
    <message>
        <source>%1 programmed, %2 failed</source>
        <translation>%1 programmiert, %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>, %1 pagers per minute</source>
        <translation>, %1 Pager pro Minute</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Series</source>
        <translation>Serie</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>All pager files (*.bin *.eep *.csv)</source>
        <translation>Alle Pager-Dateien (*.bin *.eep *.csv)</translation>
    </message>
    <message>
        <source>Pager Settings (*.bin *.eep)</source>
        <translation>Pager-Einstellungen (*.bin *.eep)</translation>
    </message>
    <message>
        <source>CSV (comma delimited) (*.csv)</source>
        <translation>CSV (kommagetrennt) (*.csv)</translation>
    </message>
    <message>
        <source>Pager Settings (*.bin)</source>
        <translation>Pager-Einstellungen (*.bin)</translation>
    </message>
    <message>
        <source>Series journal (*.csv)</source>
        <translation>Serienprotokoll (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Series journal</source>
        <translation>Serienprotokoll</translation>
    </message>
    <message>
        <source>Link trace (*.txt)</source>
        <translation>Verbindungsmitschnitt (*.txt)</translation>
    </message>
    <message>
        <source>Record link trace</source>
        <translation>Verbindungsmitschnitt aufzeichnen</translation>
    </message>
    <message>
        <source>Save the changed settings?</source>
        <translation>Die geänderten Einstellungen speichern?</translation>
    </message>
    <message>
        <source>The settings have changed since they were last loaded, saved, read or written.</source>
        <translation>Die Einstellungen haben sich geändert, seit sie zuletzt geladen, gespeichert, gelesen oder geschrieben wurden.</translation>
    </message>
    <message>
        <source>Save them first?</source>
        <translation>Zuerst speichern?</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>The cradle Read and Write use</source>
        <translation>Die Ladeschale, die Lesen und Schreiben verwenden</translation>
    </message>
    <message>
        <source>Write anyway and mark it shared, or Cancel.</source>
        <translation>Trotzdem schreiben und als gemeinsam markieren, oder Abbrechen.</translation>
    </message>
    <message>
        <source>&amp;Write anyway</source>
        <translation>&amp;Trotzdem schreiben</translation>
    </message>
    <message>
        <source>Leave the password out of the URL: it would be kept in the settings as plain text. Put it in ~/.pgpass (or PGPASSWORD) instead.</source>
        <translation>Das Passwort gehört nicht in die URL: es stünde im Klartext in den Einstellungen. Es gehört stattdessen in ~/.pgpass (oder PGPASSWORD).</translation>
    </message>
    <message>
        <source>Pager registry</source>
        <translation>Pager-Register</translation>
    </message>
    <message>
        <source>Registry location</source>
        <translation>Ort des Registers</translation>
    </message>
    <message>
        <source>&amp;Required: refuse a write the registry cannot check or record</source>
        <translation>&amp;Erforderlich: ein Schreiben verweigern, das das Register nicht prüfen oder festhalten kann</translation>
    </message>
    <message>
        <source>An SQLite file, or a shared server: postgresql://user@host/database?sslmode=require. The password stays in ~/.pgpass or PGPASSWORD.</source>
        <translation>Eine SQLite-Datei oder ein gemeinsamer Server: postgresql://user@host/database?sslmode=require. Das Passwort bleibt in ~/.pgpass oder PGPASSWORD.</translation>
    </message>
    <message>
        <source>
PAGERPROG_REGISTRY is set and is used instead (%1).</source>
        <translation>
PAGERPROG_REGISTRY ist gesetzt und wird stattdessen verwendet (%1).</translation>
    </message>
    <message>
        <source>&amp;Location:</source>
        <translation>&amp;Ort:</translation>
    </message>
    <message>
        <source>Serial step</source>
        <translation>Seriennummernschritt</translation>
    </message>
    <message>
        <source>Each new pager&apos;s serial moves on by this, as the pager number does, so that the pager registry tells the pagers apart (a serial of digits only)</source>
        <translation>Die Seriennummer jedes neuen Pagers rückt wie die Pagernummer um diesen Wert weiter, damit das Pager-Register die Pager auseinanderhält (nur eine Seriennummer aus Ziffern)</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>Serial s&amp;tep:</source>
        <translation>Seriennummern&amp;schritt:</translation>
    </message>
    <message>
        <source>&amp;Keep the pager&apos;s serial</source>
        <translation>Seriennummer des Pagers &amp;behalten</translation>
    </message>
    <message>
        <source>Each pager keeps the serial it holds, taken over with its hardware settings</source>
        <translation>Jeder Pager behält seine Seriennummer, übernommen mit seinen Hardware-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Speichern...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>&amp;Clear Recent Files</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>Open &amp;backup folder</source>
        <translation>&amp;Sicherungsordner öffnen</translation>
    </message>
    <message>
        <source>&amp;Pagers...</source>
        <translation>&amp;Pager...</translation>
    </message>
    <message>
        <source>S&amp;eries...</source>
        <translation>S&amp;erie...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Connect to Pager</source>
        <translation>Mit dem Pager verbinden</translation>
    </message>
    <message>
        <source>&amp;Write_To_Pager</source>
        <translation>In_den_Pager_&amp;schreiben</translation>
    </message>
    <message>
        <source>&amp;Read_From_Pager</source>
        <translation>Aus_dem_Pager_&amp;lesen</translation>
    </message>
    <message>
        <source>&amp;Series</source>
        <translation>S&amp;erie</translation>
    </message>
    <message>
        <source>A series of pagers on every cradle</source>
        <translation>Eine Serie von Pagern auf jeder Ladeschale</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Repair</source>
        <translation>&amp;Reparatur</translation>
    </message>
    <message>
        <source>Record link &amp;trace...</source>
        <translation>Verbindungs&amp;mitschnitt aufzeichnen...</translation>
    </message>
    <message>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>Any cradle (1 connected)</source>
        <translation>Jede Ladeschale (1 angeschlossen)</translation>
    </message>
    <message>
        <source>Any cradle (%1 connected)</source>
        <translation>Jede Ladeschale (%1 angeschlossen)</translation>
    </message>
    <message>
        <source>%1 (not connected)</source>
        <translation>%1 (nicht angeschlossen)</translation>
    </message>
    <message>
        <source>The manual is not installed.</source>
        <translation>Das Handbuch ist nicht installiert.</translation>
    </message>
    <message>
        <source>Read succeeded.</source>
        <translation>Lesen erfolgreich.</translation>
    </message>
    <message>
        <source>Read failed.</source>
        <translation>Lesen fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Read failed: %1</source>
        <translation>Lesen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Write succeeded: written and verified.</source>
        <translation>Schreiben erfolgreich: geschrieben und geprüft.</translation>
    </message>
    <message>
        <source>Write refused, nothing was sent.</source>
        <translation>Schreiben verweigert, nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Write failed, nothing was written.</source>
        <translation>Schreiben fehlgeschlagen, nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>Write failed.</source>
        <translation>Schreiben fehlgeschlagen.</translation>
    </message>
    <message>
        <source> The pager may hold the new settings: read it to see what it holds.</source>
        <translation> Der Pager trägt möglicherweise die neuen Einstellungen: lesen Sie ihn, um zu sehen, was er trägt.</translation>
    </message>
    <message>
        <source>Programs M61QX and M62QX alphanumeric pagers through their USB desk cradle.

Licence: proprietary, all rights reserved.

Backups: %1
Pager registry: %2
Settings: %3</source>
        <translation>Programmiert alphanumerische Pager M61QX und M62QX über ihre USB-Ladeschale.

Lizenz: proprietär, alle Rechte vorbehalten.

Sicherungen: %1
Pager-Register: %2
Einstellungen: %3</translation>
    </message>
    <message>
        <source>%1 manual</source>
        <translation>Handbuch zu %1</translation>
    </message>
</context>
<context>
    <name>pagerprog</name>
    <message>
        <source>Pager number:</source>
        <translation>Pagernummer:</translation>
    </message>
    <message>
        <source>Pager</source>
        <translation>Pager</translation>
    </message>
    <message>
        <source>&amp;Preview and Print</source>
        <translation>&amp;Vorschau und Druck</translation>
    </message>
    <message>
        <source>PN</source>
        <translation>PN</translation>
    </message>
    <message>
        <source>Fm</source>
        <translation>Rh</translation>
    </message>
    <message>
        <source>Auto inc</source>
        <translation>Auto-Inkr.</translation>
    </message>
    <message>
        <source>Permission</source>
        <translation>Erlaubnis</translation>
    </message>
    <message>
        <source>Msg type</source>
        <translation>Nachr.-Typ</translation>
    </message>
    <message>
        <source>Pager number: the receive address (capcode), 0 to 2097151</source>
        <translation>Pagernummer: die Empfangsadresse (Capcode), 0 bis 2097151</translation>
    </message>
    <message>
        <source>Frame: the address&apos;s transmission frame (the address modulo 8)</source>
        <translation>Rahmen: der Senderahmen der Adresse (die Adresse modulo 8)</translation>
    </message>
    <message>
        <source>Auto increment: added to the address after each write, for a series of pagers</source>
        <translation>Auto-Inkrement: wird nach jedem Schreiben zur Adresse addiert, für eine Serie von Pagern</translation>
    </message>
    <message>
        <source>Permission flag of the address, stored in the pager</source>
        <translation>Erlaubnis-Kennzeichen der Adresse, im Pager gespeichert</translation>
    </message>
    <message>
        <source>Message type: private, or public (messages go to the public folders)</source>
        <translation>Nachrichtentyp: privat oder öffentlich (die Nachrichten gehen in die öffentlichen Ordner)</translation>
    </message>
    <message>
        <source>%1 Tone</source>
        <translation>Ton %1</translation>
    </message>
    <message>
        <source>Format of the messages on tone %1: numeric, alpha, disabled or tone only</source>
        <translation>Format der Nachrichten auf Ton %1: numerisch, alpha, gesperrt oder nur Ton</translation>
    </message>
    <message>
        <source>UC</source>
        <translation>DR</translation>
    </message>
    <message>
        <source>Urgent call: calls on tone %1 alert as urgent calls</source>
        <translation>Dringender Ruf: Rufe auf Ton %1 alarmieren als dringende Rufe</translation>
    </message>
    <message>
        <source>Numeric</source>
        <translation>Numerisch</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Gesperrt</translation>
    </message>
    <message>
        <source>Tone</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Address %1, in use</source>
        <translation>Adresse %1, in Gebrauch</translation>
    </message>
    <message>
        <source>Address %1, capcode</source>
        <translation>Adresse %1, Capcode</translation>
    </message>
    <message>
        <source>Address %1, frame</source>
        <translation>Adresse %1, Rahmen</translation>
    </message>
    <message>
        <source>Address %1, auto increment</source>
        <translation>Adresse %1, Auto-Inkrement</translation>
    </message>
    <message>
        <source>Address %1, permission</source>
        <translation>Adresse %1, Erlaubnis</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Privat</translation>
    </message>
    <message>
        <source>Public</source>
        <translation>Öffentlich</translation>
    </message>
    <message>
        <source>Select Private will disable message folder %1</source>
        <translation>Privat sperrt die Nachrichtenordner %1</translation>
    </message>
    <message>
        <source>Address %1, message type</source>
        <translation>Adresse %1, Nachrichtentyp</translation>
    </message>
    <message>
        <source>Address %1, %2 tone format</source>
        <translation>Adresse %1, Format Ton %2</translation>
    </message>
    <message>
        <source>Address %1, %2 tone urgent call</source>
        <translation>Adresse %1, dringender Ruf Ton %2</translation>
    </message>
    <message>
        <source>Address name</source>
        <translation>Adressname</translation>
    </message>
    <message>
        <source>%1 tone name</source>
        <translation>Name Ton %1</translation>
    </message>
    <message>
        <source>Address %1, name</source>
        <translation>Adresse %1, Name</translation>
    </message>
    <message>
        <source>Address %1, %2 tone name</source>
        <translation>Adresse %1, Name Ton %2</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Title of the public folder, as the pager shows it</source>
        <translation>Titel des öffentlichen Ordners, wie der Pager ihn zeigt</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Message slots of the folder; the folders in use share 99</source>
        <translation>Nachrichtenplätze des Ordners; die benutzten Ordner teilen sich 99</translation>
    </message>
    <message>
        <source>Folder %1, in use</source>
        <translation>Ordner %1, in Gebrauch</translation>
    </message>
    <message>
        <source>Folder %1, title</source>
        <translation>Ordner %1, Titel</translation>
    </message>
    <message>
        <source>Folder %1, length</source>
        <translation>Ordner %1, Länge</translation>
    </message>
    <message>
        <source>Hello message</source>
        <translation>Begrüßung</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>Tone pattern A</source>
        <translation>Tonmuster A</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Tone pattern B</source>
        <translation>Tonmuster B</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>Tone pattern C</source>
        <translation>Tonmuster C</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>Tone pattern D</source>
        <translation>Tonmuster D</translation>
    </message>
    <message>
        <source>Power on</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Tone pattern power on</source>
        <translation>Tonmuster Einschalten</translation>
    </message>
    <message>
        <source>Low cell</source>
        <translation>Batterie schwach</translation>
    </message>
    <message>
        <source>Tone pattern low cell</source>
        <translation>Tonmuster Batterie schwach</translation>
    </message>
    <message>
        <source>Urgent call</source>
        <translation>Dringender Ruf</translation>
    </message>
    <message>
        <source>Tone pattern urgent call</source>
        <translation>Tonmuster dringender Ruf</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>4 sec</source>
        <translation>4 s</translation>
    </message>
    <message>
        <source>8 sec</source>
        <translation>8 s</translation>
    </message>
    <message>
        <source>16 sec</source>
        <translation>16 s</translation>
    </message>
    <message>
        <source>32 sec</source>
        <translation>32 s</translation>
    </message>
    <message>
        <source>64 sec</source>
        <translation>64 s</translation>
    </message>
    <message>
        <source>1-255 sec, 0=always on</source>
        <translation>1-255 s, 0 = immer an</translation>
    </message>
    <message>
        <source>LCD hold time</source>
        <translation>LCD-Haltezeit</translation>
    </message>
    <message>
        <source>LCD ON</source>
        <translation>LCD AN</translation>
    </message>
    <message>
        <source>LCD OFF</source>
        <translation>LCD AUS</translation>
    </message>
    <message>
        <source>LCD contrast</source>
        <translation>LCD-Kontrast</translation>
    </message>
    <message>
        <source>range 01-63</source>
        <translation>Bereich 01-63</translation>
    </message>
    <message>
        <source>LCD contrast value</source>
        <translation>LCD-Kontrastwert</translation>
    </message>
    <message>
        <source>DD/MM/YY</source>
        <translation>TT/MM/JJ</translation>
    </message>
    <message>
        <source>MM/DD/YY</source>
        <translation>MM/TT/JJ</translation>
    </message>
    <message>
        <source>YY/MM/DD</source>
        <translation>JJ/MM/TT</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Auto spacing</source>
        <translation>Auto-Abstand</translation>
    </message>
    <message>
        <source>Msg display time</source>
        <translation>Anzeigedauer</translation>
    </message>
    <message>
        <source>120 sec</source>
        <translation>120 s</translation>
    </message>
    <message>
        <source>Endless</source>
        <translation>Endlos</translation>
    </message>
    <message>
        <source>Alert time</source>
        <translation>Alarmdauer</translation>
    </message>
    <message>
        <source>0 sec</source>
        <translation>0 s</translation>
    </message>
    <message>
        <source>Low cell delay</source>
        <translation>Verzög. Batterie schwach</translation>
    </message>
    <message>
        <source>0: always on</source>
        <translation>0: immer an</translation>
    </message>
    <message>
        <source>Out of range delay</source>
        <translation>Verzög. außer Reichweite</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Sichtbar</translation>
    </message>
    <message>
        <source>Invisible</source>
        <translation>Unsichtbar</translation>
    </message>
    <message>
        <source>Public call no.</source>
        <translation>Öffentliche Rufnr.</translation>
    </message>
    <message>
        <source>512 bps</source>
        <translation>512 bit/s</translation>
    </message>
    <message>
        <source>1200 bps</source>
        <translation>1200 bit/s</translation>
    </message>
    <message>
        <source>2400 bps</source>
        <translation>2400 bit/s</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>Baudrate</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Invertiert</translation>
    </message>
    <message>
        <source>Polarity</source>
        <translation>Polarität</translation>
    </message>
    <message>
        <source>Channel freq</source>
        <translation>Kanalfrequenz</translation>
    </message>
    <message>
        <source>MHz@</source>
        <translation>MHz@</translation>
    </message>
    <message>
        <source>25 kHz</source>
        <translation>25 kHz</translation>
    </message>
    <message>
        <source>20 kHz</source>
        <translation>20 kHz</translation>
    </message>
    <message>
        <source>12.5 kHz</source>
        <translation>12,5 kHz</translation>
    </message>
    <message>
        <source>10 kHz</source>
        <translation>10 kHz</translation>
    </message>
    <message>
        <source>6.25 kHz</source>
        <translation>6,25 kHz</translation>
    </message>
    <message>
        <source>5 kHz</source>
        <translation>5 kHz</translation>
    </message>
    <message>
        <source>Channel spacing</source>
        <translation>Kanalabstand</translation>
    </message>
    <message>
        <source>OTA kill message</source>
        <translation>OTA-Sperrnachricht</translation>
    </message>
    <message>
        <source>9:1</source>
        <translation>9:1</translation>
    </message>
    <message>
        <source>7:3</source>
        <translation>7:3</translation>
    </message>
    <message>
        <source>5:5</source>
        <translation>5:5</translation>
    </message>
    <message>
        <source>3:7</source>
        <translation>3:7</translation>
    </message>
    <message>
        <source>Backlight intensity</source>
        <translation>Beleuchtung</translation>
    </message>
    <message>
        <source>Del menu</source>
        <translation>Löschmenü</translation>
    </message>
    <message>
        <source>Protect, del, del all</source>
        <translation>Schützen, löschen, alle löschen</translation>
    </message>
    <message>
        <source>Del all, del, protect</source>
        <translation>Alle löschen, löschen, schützen</translation>
    </message>
    <message>
        <source>Del menu order</source>
        <translation>Reihenfolge im Löschmenü</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>Fortlaufend</translation>
    </message>
    <message>
        <source>Urgent call mode</source>
        <translation>Modus dringender Ruf</translation>
    </message>
    <message>
        <source>A tone</source>
        <translation>Ton A</translation>
    </message>
    <message>
        <source>B tone</source>
        <translation>Ton B</translation>
    </message>
    <message>
        <source>C tone</source>
        <translation>Ton C</translation>
    </message>
    <message>
        <source>D tone</source>
        <translation>Ton D</translation>
    </message>
    <message>
        <source>Urgent call type</source>
        <translation>Art des dringenden Rufs</translation>
    </message>
    <message>
        <source>Discontinuous</source>
        <translation>Unterbrochen</translation>
    </message>
    <message>
        <source>Public folder mode</source>
        <translation>Öffentliche Ordner</translation>
    </message>
    <message>
        <source>CT independent</source>
        <translation>CT-unabhängig</translation>
    </message>
    <message>
        <source>CT dependent</source>
        <translation>CT-abhängig</translation>
    </message>
    <message>
        <source>Repeat call check</source>
        <translation>Wiederholung prüfen</translation>
    </message>
    <message>
        <source>1-2 min</source>
        <translation>1-2 min</translation>
    </message>
    <message>
        <source>2-3 min</source>
        <translation>2-3 min</translation>
    </message>
    <message>
        <source>5-6 min</source>
        <translation>5-6 min</translation>
    </message>
    <message>
        <source>10-11 min</source>
        <translation>10-11 min</translation>
    </message>
    <message>
        <source>Repeat call rejection</source>
        <translation>Wiederholung abweisen</translation>
    </message>
    <message>
        <source>0-9,&apos;NL&apos;U&apos;SP&apos;-][</source>
        <translation>0-9,&apos;NL&apos;U&apos;SP&apos;-][</translation>
    </message>
    <message>
        <source>0-9,ABCDE&apos;SP&apos;</source>
        <translation>0-9,ABCDE&apos;SP&apos;</translation>
    </message>
    <message>
        <source>Numeric char. set</source>
        <translation>Ziffern-Zeichensatz</translation>
    </message>
    <message>
        <source>U.S.</source>
        <translation>USA</translation>
    </message>
    <message>
        <source>GERMAN</source>
        <translation>DEUTSCH</translation>
    </message>
    <message>
        <source>SWISS</source>
        <translation>SCHWEIZ</translation>
    </message>
    <message>
        <source>FRENCH</source>
        <translation>FRANZÖSISCH</translation>
    </message>
    <message>
        <source>SWEDEN</source>
        <translation>SCHWEDEN</translation>
    </message>
    <message>
        <source>PORTUGAL</source>
        <translation>PORTUGAL</translation>
    </message>
    <message>
        <source>SPAIN</source>
        <translation>SPANIEN</translation>
    </message>
    <message>
        <source>U.K.</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>ITALY</source>
        <translation>ITALIEN</translation>
    </message>
    <message>
        <source>DENMARK/NORWAY</source>
        <translation>DÄNEMARK/NORW.</translation>
    </message>
    <message>
        <source>Character set</source>
        <translation>Zeichensatz</translation>
    </message>
    <message>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Swedish</source>
        <translation>Schwedisch</translation>
    </message>
    <message>
        <source>Danish</source>
        <translation>Dänisch</translation>
    </message>
    <message>
        <source>Norwegian</source>
        <translation>Norwegisch</translation>
    </message>
    <message>
        <source>Portuguese</source>
        <translation>Portugiesisch</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>Spanisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Finnish</source>
        <translation>Finnisch</translation>
    </message>
    <message>
        <source>Dutch</source>
        <translation>Niederländisch</translation>
    </message>
    <message>
        <source>Menu language</source>
        <translation>Menüsprache</translation>
    </message>
    <message>
        <source>Tone name</source>
        <translation>Tonname</translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation>Nichts</translation>
    </message>
    <message>
        <source>Display before messages</source>
        <translation>Vor Nachrichten zeigen</translation>
    </message>
    <message>
        <source>Passcode:</source>
        <translation>Kennwort:</translation>
    </message>
    <message>
        <source>Serial no.</source>
        <translation>Seriennr.</translation>
    </message>
    <message>
        <source>Use address names in menu</source>
        <translation>Adressnamen im Menü</translation>
    </message>
    <message>
        <source>Message info mode</source>
        <translation>Nachrichten-Infomodus</translation>
    </message>
    <message>
        <source>Auto backlight</source>
        <translation>Automatische Beleuchtung</translation>
    </message>
    <message>
        <source>Del all includes unread messages</source>
        <translation>Alle löschen auch ungelesene</translation>
    </message>
    <message>
        <source>Hand programming</source>
        <translation>Programmierung von Hand</translation>
    </message>
    <message>
        <source>Individually assigned urgent calls</source>
        <translation>Dringende Rufe einzeln</translation>
    </message>
    <message>
        <source>Remind alert</source>
        <translation>Erinnerungsalarm</translation>
    </message>
    <message>
        <source>Public folder OTA disable</source>
        <translation>Öffentl. Ordner per OTA sperren</translation>
    </message>
    <message>
        <source>Can be control by OTA +++ or --- command</source>
        <translation>Lässt sich mit den OTA-Befehlen +++ und --- steuern</translation>
    </message>
    <message>
        <source>Quiet sound</source>
        <translation>Leiser Ton</translation>
    </message>
    <message>
        <source>Out of range special display</source>
        <translation>Sonderanzeige außer Reichweite</translation>
    </message>
    <message>
        <source>Special low battery option</source>
        <translation>Sonderoption Batterie schwach</translation>
    </message>
    <message>
        <source>Beep when charger loses power</source>
        <translation>Piepen bei Ladestromausfall</translation>
    </message>
    <message>
        <source>Lock alert mode to vibrator</source>
        <translation>Alarm fest auf Vibration</translation>
    </message>
    <message>
        <source>Reject corrupted private messages</source>
        <translation>Beschäd. private Nachr. abweisen</translation>
    </message>
    <message>
        <source>Most recent message mode</source>
        <translation>Modus neueste Nachricht</translation>
    </message>
    <message>
        <source>Show power off menu</source>
        <translation>Ausschaltmenü zeigen</translation>
    </message>
    <message>
        <source>Use pager buzzer when charging</source>
        <translation>Summer beim Laden</translation>
    </message>
    <message>
        <source>Reception disabled (OTA-kill)</source>
        <translation>Empfang gesperrt (OTA-Sperre)</translation>
    </message>
    <message>
        <source>SM5170</source>
        <translation>SM5170</translation>
    </message>
    <message>
        <source>FS8170</source>
        <translation>FS8170</translation>
    </message>
    <message>
        <source>FS8108</source>
        <translation>FS8108</translation>
    </message>
    <message>
        <source>Chip</source>
        <translation>Chip</translation>
    </message>
    <message>
        <source>PLL chip</source>
        <translation>PLL-Chip</translation>
    </message>
    <message>
        <source>Overheat voltage</source>
        <translation>Überhitzungsspannung</translation>
    </message>
    <message>
        <source>SD1815</source>
        <translation>SD1815</translation>
    </message>
    <message>
        <source>LCD driver chip</source>
        <translation>LCD-Treiberchip</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>OPA</source>
        <translation>OPA</translation>
    </message>
    <message>
        <source>60.6 Hz</source>
        <translation>60,6 Hz</translation>
    </message>
    <message>
        <source>63.6 Hz</source>
        <translation>63,6 Hz</translation>
    </message>
    <message>
        <source>68.5 Hz</source>
        <translation>68,5 Hz</translation>
    </message>
    <message>
        <source>72.5 Hz</source>
        <translation>72,5 Hz</translation>
    </message>
    <message>
        <source>74.4 Hz</source>
        <translation>74,4 Hz</translation>
    </message>
    <message>
        <source>79.9 Hz</source>
        <translation>79,9 Hz</translation>
    </message>
    <message>
        <source>89.3 Hz</source>
        <translation>89,3 Hz</translation>
    </message>
    <message>
        <source>98.3 Hz</source>
        <translation>98,3 Hz</translation>
    </message>
    <message>
        <source>Fosc</source>
        <translation>Fosc</translation>
    </message>
    <message>
        <source>-0.01%/C</source>
        <translation>-0,01 %/C</translation>
    </message>
    <message>
        <source>Reserved</source>
        <translation>Reserviert</translation>
    </message>
    <message>
        <source>-0.15%/C</source>
        <translation>-0,15 %/C</translation>
    </message>
    <message>
        <source>-0.2%/C</source>
        <translation>-0,2 %/C</translation>
    </message>
    <message>
        <source>-0.3%/C</source>
        <translation>-0,3 %/C</translation>
    </message>
    <message>
        <source>TC value</source>
        <translation>TK-Wert</translation>
    </message>
    <message>
        <source>00</source>
        <translation>00</translation>
    </message>
    <message>
        <source>01</source>
        <translation>01</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>Bias ratio</source>
        <translation>Bias-Verhältnis</translation>
    </message>
    <message>
        <source>SM8212</source>
        <translation>SM8212</translation>
    </message>
    <message>
        <source>Decoder chip</source>
        <translation>Decoder-Chip</translation>
    </message>
    <message>
        <source>range 2 - 61</source>
        <translation>Bereich 2 - 61</translation>
    </message>
    <message>
        <source>BS1</source>
        <translation>BS1</translation>
    </message>
    <message>
        <source>range 3 - 62</source>
        <translation>Bereich 3 - 62</translation>
    </message>
    <message>
        <source>BS3</source>
        <translation>BS3</translation>
    </message>
    <message>
        <source>Preamble mode rate error detection</source>
        <translation>Fehlererkennung im Präambelmodus</translation>
    </message>
    <message>
        <source>Error rate</source>
        <translation>Fehlerrate</translation>
    </message>
    <message>
        <source>76.8 kHz</source>
        <translation>76,8 kHz</translation>
    </message>
    <message>
        <source>38.4 kHz</source>
        <translation>38,4 kHz</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>CLKO</source>
        <translation>CLKO</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>Filter strength</source>
        <translation>Filterstärke</translation>
    </message>
    <message>
        <source>BS2 mid-adj</source>
        <translation>BS2 Mittenabgleich</translation>
    </message>
    <message>
        <source>end_of_msg</source>
        <translation>end_of_msg</translation>
    </message>
    <message>
        <source>Message log</source>
        <translation>Meldungsprotokoll</translation>
    </message>
    <message>
        <source>Transfer progress</source>
        <translation>Fortschritt der Übertragung</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Adressen</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Tone patterns</source>
        <translation>Tonmuster</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>PLL</source>
        <translation>PLL</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>Sonstiges</translation>
    </message>
    <message>
        <source>LCD driver</source>
        <translation>LCD-Treiber</translation>
    </message>
    <message>
        <source>Decoder</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>A Read or Write runs: let it end, or stop it, first.</source>
        <translation>Ein Lesen oder Schreiben läuft: erst zu Ende laufen lassen oder stoppen.</translation>
    </message>
    <message>
        <source>Pager registry: %1</source>
        <translation>Pager-Register: %1</translation>
    </message>
    <message>
        <source>No cradle is ticked: tick the cradles that take part.</source>
        <translation>Keine Ladeschale ist angekreuzt: die teilnehmenden Ladeschalen ankreuzen.</translation>
    </message>
    <message>
        <source>Every pager would get the same serial, and the pager registry could not tell them apart: give a serial step or keep the pager&apos;s serial.</source>
        <translation>Jeder Pager bekäme dieselbe Seriennummer, und das Pager-Register könnte sie nicht auseinanderhalten: einen Seriennummernschritt angeben oder die Seriennummer des Pagers behalten.</translation>
    </message>
    <message>
        <source>Stop ends the series</source>
        <translation>Stopp beendet die Serie</translation>
    </message>
    <message>
        <source>Vodoreruze disconnected.</source>
        <translation>Vodoreruze getrennt.</translation>
    </message>
    <message>
        <source>Vodoreruze connected.</source>
        <translation>Vodoreruze verbunden.</translation>
    </message>
    <message>
        <source>File corrupted.</source>
        <translation>Datei beschädigt.</translation>
    </message>
    <message>
        <source>Loaded data from </source>
        <translation>Daten geladen aus </translation>
    </message>
    <message>
        <source>Load failed</source>
        <translation>Laden fehlgeschlagen</translation>
    </message>
    <message>
        <source>Saved data to </source>
        <translation>Daten gespeichert in </translation>
    </message>
    <message>
        <source>Save failed</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Read data from pager</source>
        <translation>Daten aus dem Pager lesen</translation>
    </message>
    <message>
        <source>Write to Pager...</source>
        <translation>In den Pager schreiben...</translation>
    </message>
    <message>
        <source>Address [%i] is invalid. It should be within 8-2007663; 2007672-2045055; 2045064-2097143.</source>
        <translation>Adresse [%i] ist ungültig. Sie muss in 8-2007663; 2007672-2045055; 2045064-2097143 liegen.</translation>
    </message>
    <message>
        <source>Out of total length 99, trim down the length automatic</source>
        <translation>Gesamtlänge 99 überschritten, die Länge wird automatisch gekürzt</translation>
    </message>
    <message>
        <source>Total length already reached max. 99. This mailbox cannot be enabled.</source>
        <translation>Die Gesamtlänge hat ihr Maximum 99 schon erreicht. Dieser Ordner kann nicht eingeschaltet werden.</translation>
    </message>
    <message>
        <source>Total number of public messages is over 99. Write aborted.</source>
        <translation>Die Gesamtzahl öffentlicher Nachrichten liegt über 99. Schreiben abgebrochen.</translation>
    </message>
    <message>
        <source>Number keys and backspace only</source>
        <translation>Nur Zifferntasten und Rücktaste</translation>
    </message>
    <message>
        <source>Length should be one or greater.</source>
        <translation>Die Länge muss eins oder größer sein.</translation>
    </message>
    <message>
        <source>0-9, A-F and backspace only</source>
        <translation>Nur 0-9, A-F und Rücktaste</translation>
    </message>
    <message>
        <source>Please enter a valid number!</source>
        <translation>Bitte eine gültige Zahl eingeben!</translation>
    </message>
    <message>
        <source>A-F and backspace only</source>
        <translation>Nur A-F und Rücktaste</translation>
    </message>
    <message>
        <source>0-9, A-Z, a-z and backspace only</source>
        <translation>Nur 0-9, A-Z, a-z und Rücktaste</translation>
    </message>
    <message>
        <source>Pager connected.</source>
        <translation>Pager verbunden.</translation>
    </message>
    <message>
        <source>Pager firmware too new. Please obtain a new version of this software.</source>
        <translation>Pager-Firmware zu neu. Bitte eine neue Version dieses Programms besorgen.</translation>
    </message>
    <message>
        <source>Unsupported pager!</source>
        <translation>Pager nicht unterstützt!</translation>
    </message>
    <message>
        <source>Communication error!</source>
        <translation>Übertragungsfehler!</translation>
    </message>
    <message>
        <source>Writing eeprom, please wait...</source>
        <translation>EEPROM wird geschrieben, bitte warten...</translation>
    </message>
    <message>
        <source>Write eeprom succeeded!</source>
        <translation>EEPROM erfolgreich geschrieben!</translation>
    </message>
    <message>
        <source>Cannot write eeprom!</source>
        <translation>EEPROM kann nicht geschrieben werden!</translation>
    </message>
    <message>
        <source>Verify eeprom succeeded!</source>
        <translation>EEPROM erfolgreich geprüft!</translation>
    </message>
    <message>
        <source>Verify eeprom failed!</source>
        <translation>Prüfung des EEPROM fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Cannot connect pager. Please check the connection.</source>
        <translation>Keine Verbindung zum Pager. Bitte die Verbindung prüfen.</translation>
    </message>
    <message>
        <source>Read eeprom OK!</source>
        <translation>EEPROM gelesen!</translation>
    </message>
    <message>
        <source>Read eeprom: incorrect checksum!</source>
        <translation>EEPROM gelesen: falsche Prüfsumme!</translation>
    </message>
    <message>
        <source>Read command timed out. Please check the connection.</source>
        <translation>Zeitüberschreitung beim Lesen. Bitte die Verbindung prüfen.</translation>
    </message>
    <message>
        <source>Read eeprom failed.</source>
        <translation>Lesen des EEPROM fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Write eeprom completed.</source>
        <translation>Schreiben des EEPROM abgeschlossen.</translation>
    </message>
    <message>
        <source>Write command timed out. Please check the connection.</source>
        <translation>Zeitüberschreitung beim Schreiben. Bitte die Verbindung prüfen.</translation>
    </message>
    <message>
        <source>Write eeprom failed.</source>
        <translation>Schreiben des EEPROM fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Operation cancelled.</source>
        <translation>Vorgang abgebrochen.</translation>
    </message>
    <message>
        <source>Pager disconnected.</source>
        <translation>Pager getrennt.</translation>
    </message>
    <message>
        <source>Address has already been used.</source>
        <translation>Die Adresse wird schon verwendet.</translation>
    </message>
    <message>
        <source>Writing pager. Do not remove.</source>
        <translation>Pager wird geschrieben. Nicht herausnehmen.</translation>
    </message>
    <message>
        <source>Reading pager. Do not remove.</source>
        <translation>Pager wird gelesen. Nicht herausnehmen.</translation>
    </message>
    <message>
        <source>Cannot open %1: permission denied. Its group is %2: add your user to it, or install the udev rule that comes with pagerprog.</source>
        <translation>%1 lässt sich nicht öffnen: Zugriff verweigert. Seine Gruppe ist %2: den Benutzer in sie aufnehmen oder die udev-Regel installieren, die pagerprog beiliegt.</translation>
    </message>
    <message>
        <source>Cannot open %1: permission denied. Only its owner may open it: install the udev rule that comes with pagerprog, then plug the cradle in again.</source>
        <translation>%1 lässt sich nicht öffnen: Zugriff verweigert. Nur sein Eigentümer darf es öffnen: die udev-Regel installieren, die pagerprog beiliegt, dann die Ladeschale neu einstecken.</translation>
    </message>
    <message>
        <source>Cannot open %1: permission denied. The udev rule of pagerprog is installed and acts when the cradle is plugged in: plug it in again.</source>
        <translation>%1 lässt sich nicht öffnen: Zugriff verweigert. Die udev-Regel von pagerprog ist installiert und wirkt beim Einstecken der Ladeschale: sie neu einstecken.</translation>
    </message>
    <message>
        <source>Cannot open %1: it is in use by another program.</source>
        <translation>%1 lässt sich nicht öffnen: ein anderes Programm verwendet es.</translation>
    </message>
    <message>
        <source>The PL2303 adapter on %1 is not probed: pagerprog&apos;s udev rule has not marked it as a cradle. Install the rule and plug the adapter in again, or name the port (PAGERPROG_EXTRA_PORTS, or pagerprog-cli --port).</source>
        <translation>Der PL2303-Adapter an %1 wird nicht abgefragt: die udev-Regel von pagerprog hat ihn nicht als Ladeschale markiert. Die Regel installieren und den Adapter neu einstecken, oder den Anschluss nennen (PAGERPROG_EXTRA_PORTS oder pagerprog-cli --port).</translation>
    </message>
    <message>
        <source>Cannot open %1: it is in use by another program: %2.</source>
        <translation>%1 lässt sich nicht öffnen: ein anderes Programm verwendet es: %2.</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation>%1 (Prozess %2)</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>%1 lässt sich nicht öffnen: %2.</translation>
    </message>
    <message>
        <source>Cannot load %1: %2.</source>
        <translation>%1 lässt sich nicht laden: %2.</translation>
    </message>
    <message>
        <source>not a .bin, .eep or .csv file</source>
        <translation>keine .bin-, .eep- oder .csv-Datei</translation>
    </message>
    <message>
        <source>the file is no longer there</source>
        <translation>die Datei ist nicht mehr da</translation>
    </message>
    <message>
        <source>Backup of the pager saved to %1</source>
        <translation>Sicherung des Pagers in %1 gespeichert</translation>
    </message>
    <message>
        <source>Write aborted: the backup of the pager could not be saved in %1 (%2).</source>
        <translation>Schreiben abgebrochen: die Sicherung des Pagers konnte nicht in %1 gespeichert werden (%2).</translation>
    </message>
    <message>
        <source>No backup: %1. The write goes on.</source>
        <translation>Keine Sicherung: %1. Das Schreiben geht weiter.</translation>
    </message>
    <message>
        <source>the pager could not be read</source>
        <translation>der Pager ließ sich nicht lesen</translation>
    </message>
    <message>
        <source>No file manager could show the backups: they are in %1</source>
        <translation>Kein Dateimanager konnte die Sicherungen zeigen: sie liegen in %1</translation>
    </message>
    <message>
        <source>No answer from the pager for %1 s, though the line from the cradle never fell silent: something keeps sending on it (a faulty adapter, or another device on the port).</source>
        <translation>Seit %1 s keine Antwort vom Pager, obwohl die Leitung von der Ladeschale nie still wurde: etwas sendet ständig auf ihr (ein defekter Adapter oder ein anderes Gerät am Anschluss).</translation>
    </message>
    <message>
        <source>Recording the link trace in %1</source>
        <translation>Verbindungsmitschnitt wird in %1 aufgezeichnet</translation>
    </message>
    <message>
        <source>Link trace stopped.</source>
        <translation>Verbindungsmitschnitt beendet.</translation>
    </message>
    <message>
        <source>Link trace stopped: cannot write %1 (%2).</source>
        <translation>Verbindungsmitschnitt beendet: %1 lässt sich nicht schreiben (%2).</translation>
    </message>
    <message>
        <source>%1 Customer Programmer</source>
        <translation>%1 Kunden-Programmiergerät</translation>
    </message>
    <message>
        <source>Serial no. :</source>
        <translation>Seriennr. :</translation>
    </message>
    <message>
        <source>Pager number :</source>
        <translation>Pagernummer :</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Hello message :</source>
        <translation>Begrüßung :</translation>
    </message>
    <message>
        <source>Tone pattern A :</source>
        <translation>Tonmuster A :</translation>
    </message>
    <message>
        <source>B :</source>
        <translation>B :</translation>
    </message>
    <message>
        <source>C :</source>
        <translation>C :</translation>
    </message>
    <message>
        <source>D :</source>
        <translation>D :</translation>
    </message>
    <message>
        <source>Power on :</source>
        <translation>Einschalten :</translation>
    </message>
    <message>
        <source>Low cell :</source>
        <translation>Batterie schwach :</translation>
    </message>
    <message>
        <source>Urgent call :</source>
        <translation>Dringender Ruf :</translation>
    </message>
    <message>
        <source>LCD hold time :</source>
        <translation>LCD-Haltezeit :</translation>
    </message>
    <message>
        <source>LCD  ON :</source>
        <translation>LCD  AN :</translation>
    </message>
    <message>
        <source>LCD contrast :</source>
        <translation>LCD-Kontrast :</translation>
    </message>
    <message>
        <source>LCD OFF :</source>
        <translation>LCD AUS :</translation>
    </message>
    <message>
        <source>Date format :</source>
        <translation>Datumsformat :</translation>
    </message>
    <message>
        <source>Auto spacing :</source>
        <translation>Automatischer Abstand :</translation>
    </message>
    <message>
        <source>Msg display time :</source>
        <translation>Anzeigedauer Nachricht :</translation>
    </message>
    <message>
        <source>Alert time :</source>
        <translation>Alarmdauer :</translation>
    </message>
    <message>
        <source>Low cell delay :</source>
        <translation>Verzögerung Batterie schwach :</translation>
    </message>
    <message>
        <source>Out of range delay :</source>
        <translation>Verzögerung außer Reichweite :</translation>
    </message>
    <message>
        <source>Public call no. :</source>
        <translation>Öffentliche Rufnr. :</translation>
    </message>
    <message>
        <source>Baud rate :</source>
        <translation>Baudrate :</translation>
    </message>
    <message>
        <source>Polarity :</source>
        <translation>Polarität :</translation>
    </message>
    <message>
        <source>Channel freq :</source>
        <translation>Kanalfrequenz :</translation>
    </message>
    <message>
        <source>Backlight intensity :</source>
        <translation>Helligkeit der Beleuchtung :</translation>
    </message>
    <message>
        <source>Del menu :</source>
        <translation>Löschmenü :</translation>
    </message>
    <message>
        <source>Urgent call mode :</source>
        <translation>Modus dringender Ruf :</translation>
    </message>
    <message>
        <source>Urgent call type :</source>
        <translation>Art des dringenden Rufs :</translation>
    </message>
    <message>
        <source>Public folder mode :</source>
        <translation>Modus öffentliche Ordner :</translation>
    </message>
    <message>
        <source>Repeat call check :</source>
        <translation>Prüfung wiederholter Rufe :</translation>
    </message>
    <message>
        <source>Repeat call rejection :</source>
        <translation>Abweisung wiederholter Rufe :</translation>
    </message>
    <message>
        <source>Numeric char. set :</source>
        <translation>Numerischer Zeichensatz :</translation>
    </message>
    <message>
        <source>Character set :</source>
        <translation>Zeichensatz :</translation>
    </message>
    <message>
        <source>Menu language :</source>
        <translation>Menüsprache :</translation>
    </message>
    <message>
        <source>Display before messages :</source>
        <translation>Anzeige vor Nachrichten :</translation>
    </message>
    <message>
        <source>Use address names in menu :</source>
        <translation>Adressnamen im Menü verwenden :</translation>
    </message>
    <message>
        <source>Reception disabled (OTA-kill) :</source>
        <translation>Empfang gesperrt (OTA-Sperre) :</translation>
    </message>
    <message>
        <source>Message info mode :</source>
        <translation>Nachrichten-Infomodus :</translation>
    </message>
    <message>
        <source>Hand programming :</source>
        <translation>Programmierung von Hand :</translation>
    </message>
    <message>
        <source>Auto backlight :</source>
        <translation>Automatische Beleuchtung :</translation>
    </message>
    <message>
        <source>Del all includes unread messages :</source>
        <translation>Alle löschen schließt ungelesene ein :</translation>
    </message>
    <message>
        <source>Individually assigned urgent calls :</source>
        <translation>Einzeln zugewiesene dringende Rufe :</translation>
    </message>
    <message>
        <source>Remind alert :</source>
        <translation>Erinnerungsalarm :</translation>
    </message>
    <message>
        <source>Public folder OTA disable :</source>
        <translation>Öffentliche Ordner per OTA sperren :</translation>
    </message>
    <message>
        <source>Quiet sound :</source>
        <translation>Leiser Ton :</translation>
    </message>
    <message>
        <source>Out of range special display :</source>
        <translation>Sonderanzeige außer Reichweite :</translation>
    </message>
    <message>
        <source>Special low battery option :</source>
        <translation>Sonderoption Batterie schwach :</translation>
    </message>
    <message>
        <source>Beep when charger loses power :</source>
        <translation>Piepen bei Stromausfall des Ladegeräts :</translation>
    </message>
    <message>
        <source>Lock alert mode to vibrator :</source>
        <translation>Alarm fest auf Vibration :</translation>
    </message>
    <message>
        <source>Most recent message mode :</source>
        <translation>Modus neueste Nachricht :</translation>
    </message>
    <message>
        <source>Reject corrupted private messages :</source>
        <translation>Beschädigte private Nachrichten abweisen :</translation>
    </message>
    <message>
        <source>Show power off menu :</source>
        <translation>Ausschaltmenü zeigen :</translation>
    </message>
    <message>
        <source>Use pager buzzer when charging :</source>
        <translation>Summer beim Laden verwenden :</translation>
    </message>
    <message>
        <source>OTA kill message :</source>
        <translation>OTA-Sperrnachricht :</translation>
    </message>
    <message>
        <source>pager not supported (identity %1, firmware %2.%3)</source>
        <translation>Pager nicht unterstützt (Kennung %1, Firmware %2.%3)</translation>
    </message>
    <message>
        <source>No cradle answers on %1.</source>
        <translation>Keine Ladeschale antwortet an %1.</translation>
    </message>
    <message>
        <source>No cradle found.</source>
        <translation>Keine Ladeschale gefunden.</translation>
    </message>
    <message>
        <source>Not written: an address is empty or not permitted.</source>
        <translation>Nicht geschrieben: eine Adresse ist leer oder nicht erlaubt.</translation>
    </message>
    <message>
        <source>Not written.</source>
        <translation>Nicht geschrieben.</translation>
    </message>
    <message>
        <source>%1 (%2).</source>
        <translation>%1 (%2).</translation>
    </message>
    <message>
        <source>%1 No pager gets a set until the pager registry answers again</source>
        <translation>%1 Kein Pager bekommt einen Satz, bis das Pager-Register wieder antwortet</translation>
    </message>
    <message>
        <source>The set of pager %1 is passed over: %2</source>
        <translation>Der Satz von Pager %1 wird übersprungen: %2</translation>
    </message>
    <message>
        <source>Put a pager in this cradle.</source>
        <translation>Einen Pager in diese Ladeschale legen.</translation>
    </message>
    <message>
        <source>Put pager %1 in the cradle.</source>
        <translation>Pager %1 in die Ladeschale legen.</translation>
    </message>
    <message>
        <source>This is no pager for this program: %1. Take the pager out.</source>
        <translation>Das ist kein Pager für dieses Programm: %1. Den Pager herausnehmen.</translation>
    </message>
    <message>
        <source>The series needs no more pagers. Take the pager out.</source>
        <translation>Die Serie braucht keine Pager mehr. Den Pager herausnehmen.</translation>
    </message>
    <message>
        <source>The pager registry answers again: the series goes on.</source>
        <translation>Das Pager-Register antwortet wieder: die Serie geht weiter.</translation>
    </message>
    <message>
        <source>The serial cannot move on past 99999999: series ended.</source>
        <translation>Die Seriennummer kann nicht über 99999999 hinaus weiterrücken: Serie beendet.</translation>
    </message>
    <message>
        <source>Pager %1: writing.</source>
        <translation>Pager %1: wird geschrieben.</translation>
    </message>
    <message>
        <source>%1Pager %2 (serial %3) was %4 but is not in the journal: cannot write %5 (%6). Series stopped.</source>
        <translation>%1Pager %2 (Seriennummer %3) wurde %4, steht aber nicht im Protokoll: %5 lässt sich nicht schreiben (%6). Serie gestoppt.</translation>
    </message>
    <message>
        <source>backup: %1</source>
        <translation>Sicherung: %1</translation>
    </message>
    <message>
        <source>%1Pager %2 (serial %3) was %4 but is not in the pager registry. Series stopped.</source>
        <translation>%1Pager %2 (Seriennummer %3) wurde %4, steht aber nicht im Pager-Register. Serie gestoppt.</translation>
    </message>
    <message>
        <source>Pager %1 programmed (serial %2). Take the pager out.</source>
        <translation>Pager %1 programmiert (Seriennummer %2). Den Pager herausnehmen.</translation>
    </message>
    <message>
        <source>%1, was %2</source>
        <translation>%1, war %2</translation>
    </message>
    <message>
        <source>Pager %1 failed: %2 Take the pager out.</source>
        <translation>Pager %1 fehlgeschlagen: %2 Den Pager herausnehmen.</translation>
    </message>
    <message>
        <source>The next pager would fail the same way: series ended.</source>
        <translation>Der nächste Pager würde genauso scheitern: Serie beendet.</translation>
    </message>
    <message>
        <source>The cradle is back.</source>
        <translation>Die Ladeschale ist wieder da.</translation>
    </message>
    <message>
        <source>The cradle on %1 is gone during the write; waiting for it to come back</source>
        <translation>Die Ladeschale an %1 ist während des Schreibens verschwunden; warte auf ihre Rückkehr</translation>
    </message>
    <message>
        <source>The cradle on %1 is gone; waiting for it to come back</source>
        <translation>Die Ladeschale an %1 ist verschwunden; warte auf ihre Rückkehr</translation>
    </message>
    <message>
        <source>Checking the pager registry...</source>
        <translation>Pager-Register wird geprüft...</translation>
    </message>
    <message>
        <source>The serial step moves on a serial of digits only, and &quot;%1&quot; is not one: nothing was sent.</source>
        <translation>Der Seriennummernschritt rückt nur eine Seriennummer aus Ziffern weiter, und „%1“ ist keine: nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>The serial cannot move on past 99999999: nothing was sent.</source>
        <translation>Die Seriennummer kann nicht über 99999999 hinaus weiterrücken: nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Address %1 is reserved by a series at %2 (since %3).</source>
        <translation>Adresse %1 ist von einer Serie an %2 reserviert (seit %3).</translation>
    </message>
    <message>
        <source>Address %1 is on pager %2 (written %3 at %4).</source>
        <translation>Adresse %1 ist auf Pager %2 (geschrieben am %3 an %4).</translation>
    </message>
    <message>
        <source>The pager registry is required and cannot be used (%1): nothing was sent.</source>
        <translation>Das Pager-Register ist erforderlich und nicht verwendbar (%1): nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>none is open</source>
        <translation>keins ist geöffnet</translation>
    </message>
    <message>
        <source>This pager shows serial %1, which this series has written to another pager already: the registry could not tell the two apart. Give --serial-step (Serial step) instead of keeping the pager&apos;s serial. Nothing was sent.</source>
        <translation>Dieser Pager zeigt die Seriennummer %1, die diese Serie schon auf einen anderen Pager geschrieben hat: das Register könnte die beiden nicht auseinanderhalten. Einen Seriennummernschritt angeben, statt die Seriennummer des Pagers zu behalten. Nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>Serial %1 is on another pager (%2 %3 at %4), and the registry could not tell the two apart: give this pager a serial of its own (a serial step, or the pager&apos;s own serial). Nothing was sent.</source>
        <translation>Die Seriennummer %1 ist auf einem anderen Pager (%2 am %3 an %4), und das Register könnte die beiden nicht auseinanderhalten: diesem Pager eine eigene Seriennummer geben (einen Seriennummernschritt oder die eigene Seriennummer des Pagers). Nichts wurde gesendet.</translation>
    </message>
    <message>
        <source>written</source>
        <translation>geschrieben</translation>
    </message>
    <message>
        <source>read</source>
        <translation>gelesen</translation>
    </message>
    <message>
        <source>Serial %1 was given to several pagers: the registry cannot tell which of them holds these addresses.</source>
        <translation>Die Seriennummer %1 wurde mehreren Pagern gegeben: das Register kann nicht sagen, welcher von ihnen diese Adressen trägt.</translation>
    </message>
    <message>
        <source>Write failed after the pager stored the settings: it may hold them; read it to see what it holds.</source>
        <translation>Schreiben fehlgeschlagen, nachdem der Pager die Einstellungen gespeichert hatte: er trägt sie möglicherweise; lesen Sie ihn, um zu sehen, was er trägt.</translation>
    </message>
    <message>
        <source>The record waits in the outbox %1 until the pager registry answers again.</source>
        <translation>Der Eintrag wartet im Postausgang %1, bis das Pager-Register wieder antwortet.</translation>
    </message>
    <message>
        <source>Using the cradle on %1 of the %2 cradle ports connected (the cradle at the window&apos;s foot chooses another; Series programs on all of them).</source>
        <translation>Die Ladeschale an %1 von %2 angeschlossenen Ladeschalen wird verwendet (die Auswahl am Fuß des Fensters wählt eine andere; Serie programmiert auf allen).</translation>
    </message>
    <message>
        <source>Outbox %1: %2</source>
        <translation>Postausgang %1: %2</translation>
    </message>
    <message>
        <source>Pager registry %1: %2</source>
        <translation>Pager-Register %1: %2</translation>
    </message>
    <message>
        <source>Pager registry %1: this program was installed without the PostgreSQL driver (libqt6sql6-psql).</source>
        <translation>Pager-Register %1: dieses Programm wurde ohne den PostgreSQL-Treiber (libqt6sql6-psql) installiert.</translation>
    </message>
    <message>
        <source>Pager registry %1 is of a newer version (%2) than this program knows (%3): it is left as it is.</source>
        <translation>Das Pager-Register %1 hat eine neuere Version (%2), als dieses Programm kennt (%3): es bleibt, wie es ist.</translation>
    </message>
    <message>
        <source>no connection to the server</source>
        <translation>keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>does not answer</source>
        <translation>antwortet nicht</translation>
    </message>
    <message>
        <source>No pager of serial %1 in the pager registry %2.</source>
        <translation>Kein Pager mit der Seriennummer %1 im Pager-Register %2.</translation>
    </message>
    <message>
        <source>Cannot read the folder %1</source>
        <translation>Der Ordner %1 lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>Not a postgresql:// URL: %1</source>
        <translation>Keine postgresql://-URL: %1</translation>
    </message>
    <message>
        <source>The server&apos;s address is not closed with &apos;]&apos;: %1</source>
        <translation>Die Adresse des Servers ist nicht mit „]“ geschlossen: %1</translation>
    </message>
    <message>
        <source>Not a port number: %1 in %2</source>
        <translation>Keine Portnummer: %1 in %2</translation>
    </message>
    <message>
        <source>Not a port number in %1</source>
        <translation>Keine Portnummer in %1</translation>
    </message>
    <message>
        <source>Not a connection option: %1 in %2</source>
        <translation>Keine Verbindungsoption: %1 in %2</translation>
    </message>
    <message>
        <source>Not a connection option in %1</source>
        <translation>Keine Verbindungsoption in %1</translation>
    </message>
    <message>
        <source>lost</source>
        <translation>verloren</translation>
    </message>
    <message>
        <source>retired</source>
        <translation>außer Dienst</translation>
    </message>
    <message>
        <source>in service</source>
        <translation>in Dienst</translation>
    </message>
</context>
</TS>
