object qelReport1: TqelReport
  IniFile = '\Software\Ostrel'
  PreviewOptions.Buttons = [pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbOutline, pbPageSetup, pbTools, pbEdit, pbNavigator, pbExportQuick]
  PrintOptions.Printer = '预设'
  ScriptLanguage = 'PascalScript'
  ScriptText.Strings = (
    'procedure Memo2OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo2.Text := ''外协在制品报表'';'
    'end;'
    ''
    'procedure Memo3OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo3.Text := ''序'';'
    'end;'
    ''
    'procedure Memo4OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo4.Text := ''图  号'';'
    'end;'
    ''
    'procedure Memo5OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo5.Text := ''名  称'';'
    'end;'
    ''
    'procedure Memo9OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo9.Text := ''数量'';'
    'end;'
    ''
    'procedure Memo42OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo42.Text := ''单位'';'
    'end;'
    ''
    'procedure Memo43OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo43.Text := ''计划单价'';'
    'end;'
    ''
    'procedure Memo44OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo44.Text := ''计划总价'';'
    'end;'
    ''
    'procedure Memo41OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo41.Text := ''加工单位'';'
    'end;'
    ''
    'procedure Memo6OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo6.Text := ''加   工   内   容'';'
    'end;'
    ''
    'procedure Memo7OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo7.Text := ''下单日期'';'
    'end;'
    ''
    'procedure Memo40OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo40.Text := ''备注'';'
    'end;'
    ''
    'procedure Memo19OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo19.Text := ''合        计：'';'
    'end;'
    ''
    'procedure Memo22OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo22.Text := ''（小写）'';'
    'end;'
    ''
    'procedure Memo24OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo24.Text := ''单位（元）'';'
    'end;'
    ''
    'procedure Memo8OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo8.Text := ''审核人：'';'
    'end;'
    ''
    'procedure Memo10OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo10.Text := ''制表人：'';'
    'end;'
    ''
    'procedure Memo18OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo18.Text := ''制表日期：'';'
    'end;'
    ''
    'procedure Memo1OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo1.Text := ''第'';'
    'end;'
    ''
    'procedure Memo45OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo45.Text := ''页'';'
    'end;'
    ''
    'procedure Memo46OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo46.Text := ''共'';'
    'end;'
    ''
    'procedure Memo47OnBeforePrint(Sender: TqelComponent);'
    'begin'
    '  Memo47.Text := ''页'';'
    'end;'
    ''
    'begin'
    ''
    'end.')
  Datasets = <
    item
      DataSetName = 'qelDBDataset1'
    end>
  object Page1: TqelReportPage
    Orientation = poLandscape
    PaperWidth = 297
    PaperHeight = 210
    PaperSize = 9
    LeftMargin = 10
    RightMargin = 10
    TopMargin = 10
    BottomMargin = 10
    object PageHeader1: TqelPageHeader
      Height = 80
      Top = 18.89765
      object Memo2: TqelMemoView
        Left = 323
        Top = 4
        Width = 400
        Height = 34
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -24
        Font.Name = '宋体'
        Font.Style = [fsUnderline]
        ParentFont = False
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo2OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo3: TqelMemoView
        Left = 0
        Top = 50
        Width = 34
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo3OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo4: TqelMemoView
        Left = 34
        Top = 50
        Width = 110
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo4OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo5: TqelMemoView
        Left = 144
        Top = 50
        Width = 100
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo5OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo9: TqelMemoView
        Left = 244
        Top = 50
        Width = 60
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo9OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo42: TqelMemoView
        Left = 304
        Top = 50
        Width = 50
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo42OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo43: TqelMemoView
        Left = 354
        Top = 50
        Width = 80
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo43OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo44: TqelMemoView
        Left = 434
        Top = 50
        Width = 90
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo44OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo41: TqelMemoView
        Left = 524
        Top = 50
        Width = 120
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo41OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo6: TqelMemoView
        Left = 644
        Top = 50
        Width = 240
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo6OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo7: TqelMemoView
        Left = 884
        Top = 50
        Width = 80
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo7OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo40: TqelMemoView
        Left = 964
        Top = 50
        Width = 82
        Height = 26
        Font.Charset = 1
        Font.Color = clBlack
        Font.Height = -13
        Font.Name = '宋体'
        Font.Style = [fsBold]
        ParentFont = False
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo40OnBeforePrint'
        Memo.Strings = (
          '')
      end
    end
    object MasterData1: TqelMasterData
      Height = 24
      Top = 130
      DataSetName = 'qelDBDataset1'
      Stretched = True
      object Memo25: TqelMemoView
        Left = 0
        Top = 0
        Width = 34
        Height = 24
        StretchMode = smMaxHeight
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[Line#]')
      end
      object Memo26: TqelMemoView
        Left = 34
        Top = 0
        Width = 110
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '零件图号'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo27: TqelMemoView
        Left = 144
        Top = 0
        Width = 100
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '零件名称'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo28: TqelMemoView
        Left = 244
        Top = 0
        Width = 60
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '剩余累计'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo29: TqelMemoView
        Left = 304
        Top = 0
        Width = 50
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '单位'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo30: TqelMemoView
        Left = 354
        Top = 0
        Width = 80
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '计划单价'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
      end
      object Memo31: TqelMemoView
        Left = 434
        Top = 0
        Width = 90
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '计划总价'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
      end
      object Memo32: TqelMemoView
        Left = 524
        Top = 0
        Width = 120
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '加工单位'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo33: TqelMemoView
        Left = 644
        Top = 0
        Width = 240
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '加工内容'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        VAlign = vaCenter
      end
      object Memo34: TqelMemoView
        Left = 884
        Top = 0
        Width = 80
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '发货日期'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
      object Memo35: TqelMemoView
        Left = 964
        Top = 0
        Width = 82
        Height = 24
        StretchMode = smMaxHeight
        DataSetName = 'qelDBDataset1'
        DataField = '备注'
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
      end
    end
    object Footer1: TqelFooter
      Height = 56
      Top = 190
      object Memo19: TqelMemoView
        Left = 0
        Top = 0
        Width = 244
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo19OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo22: TqelMemoView
        Left = 244
        Top = 0
        Width = 190
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo22OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo23: TqelMemoView
        Left = 434
        Top = 0
        Width = 90
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haRight
        VAlign = vaCenter
        Memo.Strings = (
          '[SUM(<qelDBDataset1."计划总价">,MasterData1)]')
      end
      object Memo24: TqelMemoView
        Left = 524
        Top = 0
        Width = 522
        Height = 26
        Frame.Typ = [ftLeft, ftRight, ftTop, ftBottom]
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo24OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo8: TqelMemoView
        Left = 0
        Top = 30
        Width = 200
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo8OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo10: TqelMemoView
        Left = 423
        Top = 30
        Width = 200
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo10OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo18: TqelMemoView
        Left = 780
        Top = 30
        Width = 86
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo18OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object SysMemo3: TqelSysMemoView
        Left = 866
        Top = 30
        Width = 120
        Height = 22
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[DATE]')
      end
    end
    object PageFooter1: TqelPageFooter
      Height = 30
      Top = 660
      object Memo1: TqelMemoView
        Left = 902
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo1OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object SysMemo1: TqelSysMemoView
        Left = 922
        Top = 4
        Width = 32
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[PAGE#]')
      end
      object Memo45: TqelMemoView
        Left = 954
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo45OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object Memo46: TqelMemoView
        Left = 974
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo46OnBeforePrint'
        Memo.Strings = (
          '')
      end
      object SysMemo2: TqelSysMemoView
        Left = 994
        Top = 4
        Width = 32
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        Memo.Strings = (
          '[TOTALPAGES#]')
      end
      object Memo47: TqelMemoView
        Left = 1026
        Top = 4
        Width = 20
        Height = 20
        HAlign = haCenter
        VAlign = vaCenter
        OnBeforePrint = 'Memo47OnBeforePrint'
        Memo.Strings = (
          '')
      end
    end
  end
end
