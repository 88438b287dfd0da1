<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="tiles" tilewidth="40" tileheight="40" spacing="1" margin="0" tilecount="3" columns="2">
 <image source="tiles.png" width="81" height="81"/>
 <tile id="0">
  <properties>
   <property name="name" value="BRICK"/>
   <property name="palette" type="int" value="1"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="name" value="W&amp;TER"/>
   <property name="palette" type="int" value="12"/>
  </properties>
 </tile>
</tileset>
